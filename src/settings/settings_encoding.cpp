/*
 * Turns the bytes of a settings file into UTF-8 text and back. Decoding goes by the byte-order
 * mark first and by the bytes themselves after that, and returns the encoding with the text;
 * handing it back to EncodeSettings keeps the file's form, save for ANSI text that has to move to
 * UTF-16. A UTF-8 mark is left in the text and so is written out again.
 */
#include "settings/settings_encoding.h"

#include <cstdint>

#include "platform/system_text.h"
#include "platform/utf8.h"

namespace tarnwick {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

void AppendUnit(std::string& out, char16_t unit, bool little_endian) {
  const char low = static_cast<char>(unit & 0xFF);
  const char high = static_cast<char>(unit >> 8);
  out += little_endian ? low : high;
  out += little_endian ? high : low;
}

void AppendUtf16(std::string& out, char32_t c, bool little_endian) {
  // The marker for bad input has to go before the range tests, which expect a real character.
  if (c == kNotUtf8) c = kReplacement;
  if (c < 0x10000) {
    AppendUnit(out, static_cast<char16_t>(c), little_endian);
    return;
  }
  // Above U+FFFF a pair of units is needed: U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D
  // give 0xD83D and lower ten bits 0x200 give 0xDE00.
  c -= 0x10000;
  AppendUnit(out, static_cast<char16_t>(0xD800 | (c >> 10)), little_endian);
  AppendUnit(out, static_cast<char16_t>(0xDC00 | (c & 0x3FF)), little_endian);
}

bool IsAscii(std::string_view bytes) {
  for (const char byte : bytes) {
    // A plain char may be signed, and bytes from 0x80 up would then compare as negative.
    if (static_cast<unsigned char>(byte) >= 0x80) return false;
  }
  return true;
}

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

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
    // i + 3 is the last byte of the second unit, so a pair cut off by the end is not read. A
    // surrogate without its partner becomes U+FFFD, and the unit after it is read on its own.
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

SettingsEncoding NewSettingsEncoding() {
  return NewTextFileInAnsi() ? SettingsEncoding::kAnsi : SettingsEncoding::kUtf8;
}

DecodedSettings DecodeSettings(std::string_view bytes, SettingsEncoding unmarked_ascii) {
  if (bytes.starts_with("\xFF\xFE")) {
    return {FromUtf16(bytes.substr(2), true), SettingsEncoding::kUtf16LittleEndian};
  }
  if (bytes.starts_with("\xFE\xFF")) {
    return {FromUtf16(bytes.substr(2), false), SettingsEncoding::kUtf16BigEndian};
  }
  // ASCII bytes don't tell the encodings apart, so the caller chooses the one reported. An empty
  // file lands here too.
  if (IsAscii(bytes)) return {std::string(bytes), unmarked_ascii};
  if (!bytes.starts_with(kUtf8Mark) && !IsUtf8(bytes)) {
    if (auto text = Utf8FromAnsi(bytes)) return {std::move(*text), SettingsEncoding::kAnsi};
  }
  // Bytes that are not UTF-8 and that the code page cannot convert also end up here, passed on
  // unchanged.
  return {std::string(bytes), SettingsEncoding::kUtf8};
}

std::string EncodeSettings(std::string_view text, SettingsEncoding encoding) {
  if (encoding == SettingsEncoding::kUtf8) return std::string(text);
  if (encoding == SettingsEncoding::kAnsi) {
    // Bytes that are UTF-8 as well would be read back as UTF-8: "Ã¼" in Windows-1252 as "ü".
    auto bytes = AnsiFromUtf8(text);
    // Identical bytes, as for plain ASCII, read back the same either way and may stay.
    if (bytes && (*bytes == text || !IsUtf8(*bytes))) return std::move(*bytes);
    // What the code page cannot hold UTF-16 can, and Windows' profile functions read it too.
    encoding = SettingsEncoding::kUtf16LittleEndian;
  }
  const bool little_endian = encoding == SettingsEncoding::kUtf16LittleEndian;
  std::string bytes;
  bytes.reserve(2 * text.size() + 2);
  // Written low byte first, 0xFEFF becomes FF FE, the mark DecodeSettings looks for.
  AppendUnit(bytes, 0xFEFF, little_endian);
  // NextUtf8 moves `at` past the character it reads, so the loop has no step of its own.
  for (std::size_t at = 0; at < text.size();) AppendUtf16(bytes, NextUtf8(text, at), little_endian);
  return bytes;
}

}  // namespace tarnwick
