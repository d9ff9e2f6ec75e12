#include "settings/settings_encoding.h"

#include <cstdint>

namespace tarnwick {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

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

void AppendUnit(std::string& out, char16_t unit, bool little_endian) {
  const char low = static_cast<char>(unit & 0xFF);
  const char high = static_cast<char>(unit >> 8);
  out += little_endian ? low : high;
  out += little_endian ? high : low;
}

void AppendUtf16(std::string& out, char32_t c, bool little_endian) {
  if (c < 0x10000) {
    AppendUnit(out, static_cast<char16_t>(c), little_endian);
    return;
  }
  c -= 0x10000;
  AppendUnit(out, static_cast<char16_t>(0xD800 | (c >> 10)), little_endian);
  AppendUnit(out, static_cast<char16_t>(0xDC00 | (c & 0x3FF)), little_endian);
}

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The character at `at`, moving `at` past it; U+FFFD for one byte of anything that is not
// UTF-8 (overlong forms and surrogates included).
char32_t NextUtf8(std::string_view text, std::size_t& at) {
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
    return kReplacement;
  }
  if (at + length > text.size()) {
    ++at;
    return kReplacement;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return kReplacement;
    }
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  if (c < least || c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c)) {
    ++at;
    return kReplacement;
  }
  at += length;
  return c;
}

std::string FromUtf16(std::string_view bytes, bool little_endian) {
  std::string text;
  text.reserve(bytes.size());
  const auto unit = [&](std::size_t i) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return little_endian ? (second << 8 | first) : (first << 8 | second);
  };
  // A last odd byte is half a character: dropped.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char32_t c = unit(i);
    if (IsHighSurrogate(c) && i + 3 < bytes.size() && IsLowSurrogate(unit(i + 2))) {
      AppendUtf8(text, 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00));
      i += 2;
    } else {
      AppendUtf8(text, IsHighSurrogate(c) || IsLowSurrogate(c) ? kReplacement : c);
    }
  }
  return text;
}

}  // namespace

DecodedSettings DecodeSettings(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) {
    return {FromUtf16(bytes.substr(2), true), SettingsEncoding::kUtf16LittleEndian};
  }
  if (bytes.starts_with("\xFE\xFF")) {
    return {FromUtf16(bytes.substr(2), false), SettingsEncoding::kUtf16BigEndian};
  }
  return {std::string(bytes), SettingsEncoding::kUtf8};
}

std::string EncodeSettings(std::string_view text, SettingsEncoding encoding) {
  if (encoding == SettingsEncoding::kUtf8) return std::string(text);
  const bool little_endian = encoding == SettingsEncoding::kUtf16LittleEndian;
  std::string bytes;
  bytes.reserve(2 * text.size() + 2);
  AppendUnit(bytes, 0xFEFF, little_endian);
  for (std::size_t at = 0; at < text.size();) AppendUtf16(bytes, NextUtf8(text, at), little_endian);
  return bytes;
}

}  // namespace tarnwick
