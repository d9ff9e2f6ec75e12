/*
 * Turns code points into UTF-8 bytes and back. Decoding moves forward on failure too, by one byte,
 * so a loop such as IsUtf8's ends on any input.
 */
#include "platform/utf8.h"

namespace tarnwick {

namespace {

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

// The caller must pass a valid code point, as nothing here checks. 0x20AC takes the three-byte
// branch: E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Needs `at` below text.size(), since the lead byte is read unchecked.
char32_t NextUtf8(std::string_view text, std::size_t& at) {
  // Where char is signed, bytes from 0x80 up would otherwise compare as negative and pass for
  // ASCII.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  char32_t c = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07, least = 0x10000;
  } else {
    ++at;
    return kNotUtf8;
  }
  if (at + length > text.size()) {
    ++at;
    return kNotUtf8;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      // Skipping only the lead keeps what follows: E2 41 42 gives kNotUtf8, then A and B.
      ++at;
      return kNotUtf8;
    }
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  // C0 80 decodes to 0, under its `least` of 0x80, so it is refused.
  if (c < least || c > 0x10FFFF || IsSurrogate(c)) {
    ++at;
    return kNotUtf8;
  }
  at += length;
  return c;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (NextUtf8(text, at) == kNotUtf8) return false;
  }
  return true;
}

}  // namespace tarnwick
