// The items of the folder list and the drive selector, which the window draws itself: the
// shell's icon, then the name.
#pragma once

// clang-format off
#include <windows.h>  // before the headers that build on it
#include <shellapi.h>
// clang-format on

#include <string>

namespace tarnwick {

// The shell's own small icon; where the shell has no stock icons (Wine), the one it shows for
// `path`, given as a folder with `attributes`, or looked up on the disk without them.
HICON ShellIcon(SHSTOCKICONID id, const std::wstring& path, DWORD attributes, UINT flags);

// Draws one item: its icon `indent` pixels in, then its text, selected or not as the item says.
void DrawIconItem(const DRAWITEMSTRUCT& item, HICON icon, const std::wstring& text, int indent,
                  UINT dpi);

}  // namespace tarnwick
