/*
 * Gets small shell icons and paints one owner-drawn row with them. ShellIcon asks for a stock icon
 * first and falls back to the icon the shell shows for a path; DrawIconItem then lays background,
 * icon, text and focus frame over each other in that order.
 */
#include "win32/icon_items.h"

#include "platform/late_bound_windows.h"
#include "platform/quiet_drive_errors_windows.h"
#include "win32/control_placer.h"

namespace tarnwick {

namespace {

constexpr int kIconSize = 16;
constexpr int kIconLeft = 2;
constexpr int kTextAfterIcon = 3;

}  // namespace

// The caller owns the returned icon, from either route, and frees it with DestroyIcon. Null means
// that neither route gave one.
HICON ShellIcon(SHSTOCKICONID id, const std::wstring& path, DWORD attributes, UINT flags) {
  static auto* const stock_icon =
      LateBound<decltype(::SHGetStockIconInfo)>(L"shell32.dll", "SHGetStockIconInfo");
  static auto* const file_info =
      LateBound<decltype(::SHGetFileInfoW)>(L"shell32.dll", "SHGetFileInfoW");
  SHSTOCKICONINFO info = {};
  info.cbSize = sizeof(info);
  if (stock_icon != nullptr && SUCCEEDED(stock_icon(id, SHGSI_ICON | SHGSI_SMALLICON, &info)) &&
      info.hIcon != nullptr) {
    return info.hIcon;
  }
  if (file_info == nullptr) return nullptr;
  SHFILEINFOW file = {};
  flags |= SHGFI_ICON | SHGFI_SMALLICON;
  // With this flag the shell goes by the attributes alone, so `path` need not exist.
  if (attributes != 0) flags |= SHGFI_USEFILEATTRIBUTES;
  const QuietDriveErrors quiet;  // an empty disc drive gets no icon, not an "insert a disc" box
  file_info(path.c_str(), attributes, &file, sizeof(file), flags);
  // Still null from the zeroed struct when the call failed.
  return file.hIcon;
}

void DrawIconItem(const DRAWITEMSTRUCT& item, HICON icon, const std::wstring& text, int indent,
                  UINT dpi) {
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  HDC dc = item.hDC;
  RECT rect = item.rcItem;
  ::FillRect(dc, &rect, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const int icon_size = Scaled(kIconSize, dpi);
  // `indent` is added unscaled, so it must already be in device pixels.
  int x = rect.left + Scaled(kIconLeft, dpi) + indent;
  if (icon != nullptr) {
    ::DrawIconEx(dc, x, rect.top + (rect.bottom - rect.top - icon_size) / 2, icon, icon_size,
                 icon_size, 0, nullptr, DI_NORMAL);
  }
  // Moves on even without an icon, so that texts line up: before scaling, 2 + 16 + 3 = 21 from the
  // left, plus the indent.
  x += icon_size + Scaled(kTextAfterIcon, dpi);
  RECT text_rect{x, rect.top, rect.right, rect.bottom};
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &text_rect,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_COMBOBOXEDIT) == 0) {
    ::DrawFocusRect(dc, &rect);
  }
}

}  // namespace tarnwick
