// How this system's own programs keep 8-bit text files: in which code page, with which line end.
// Windows' profile functions read and write the system's ANSI code page, so settings files made
// by them are in it; on Linux, where no such page exists, Windows-1252 stands for it (the page of
// Western Europe and the Americas).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

// The ANSI code page's number: GetACP() on Windows, 1252 on Linux.
unsigned AnsiCodePage();

// `bytes` in the ANSI code page, as UTF-8; nothing unless every byte is part of a character there
// and the characters give back exactly these bytes. Windows-1252's five unassigned bytes (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) are the control characters of the same number, as Windows reads them.
std::optional<std::string> Utf8FromAnsi(std::string_view bytes);

// `text` (UTF-8) in the ANSI code page; nothing when some character has no exact equivalent
// there: no "?" in its place and no look-alike ("A" for "Ā").
std::optional<std::string> AnsiFromUtf8(std::string_view text);

// The line end of a text file made here: CR LF on Windows, LF on Linux.
std::string_view NewTextFileLineEnd();

// Whether a text file made here is in the ANSI code page, as Windows' own programs make one
// (Windows), rather than in UTF-8 (Linux).
bool NewTextFileInAnsi();

}  // namespace tarnwick
