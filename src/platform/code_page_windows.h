// Text in one of Windows' code pages, both ways, refusing anything that would not come back
// exactly: what the ANSI code page's conversions (system_text.h) are made of.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

// `bytes` in `code_page`, as UTF-8; nothing when some byte is no part of a character there, or
// when the characters would not give back these very bytes.
std::optional<std::string> Utf8FromCodePage(unsigned code_page, std::string_view bytes);

// `text` (UTF-8) in `code_page`; nothing when `text` is no UTF-8 or some character has no exact
// equivalent there (Windows would put a default character or a best fit in its place).
std::optional<std::string> CodePageFromUtf8(unsigned code_page, std::string_view text);

}  // namespace tarnwick
