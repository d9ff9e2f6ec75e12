/*
 * Converts between Windows-1252 and UTF-8 one character at a time, using one table in both
 * directions. Reading bytes always succeeds, while writing gives up the whole text at the first
 * character the page lacks. New text files get LF and UTF-8.
 */
#include <array>

#include "platform/system_text.h"
#include "platform/utf8.h"

namespace tarnwick {

namespace {

// Windows-1252's bytes 0x80 to 0x9F; the rest are the code points of the same number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t FromWindows1252(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

std::optional<char> ToWindows1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    // The index gives the byte back: U+2018 sits at 17, so it becomes 0x91. U+0080 is not in the
    // table and has no byte.
    if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

}  // namespace

unsigned AnsiCodePage() { return 1252; }

std::optional<std::string> Utf8FromAnsi(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 2);
  for (const char byte : bytes) AppendUtf8(text, FromWindows1252(static_cast<unsigned char>(byte)));
  return text;
}

std::optional<std::string> AnsiFromUtf8(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  // NextUtf8 moves `at` past the character it reads, which is what ends the loop.
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = ToWindows1252(NextUtf8(text, at));
    if (!byte) return std::nullopt;
    bytes += *byte;
  }
  return bytes;
}

std::string_view NewTextFileLineEnd() { return "\n"; }

bool NewTextFileInAnsi() { return false; }

}  // namespace tarnwick
