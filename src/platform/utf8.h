// UTF-8, the program's own text, taken apart and put together a character at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick {

// What NextUtf8 gives for a byte that starts no character: above every code point.
inline constexpr char32_t kNotUtf8 = 0x110000;

void AppendUtf8(std::string& out, char32_t c);

// The character at `at`, moving `at` past it; kNotUtf8 for one byte of anything that is not
// UTF-8 (overlong forms and surrogates included).
char32_t NextUtf8(std::string_view text, std::size_t& at);

// True when the whole text is UTF-8.
bool IsUtf8(std::string_view text);

}  // namespace tarnwick
