#include <windows.h>

#include "platform/code_page_windows.h"
#include "platform/system_text.h"

namespace tarnwick {

namespace {

// Nothing when some byte is no part of a character in `code_page`.
std::optional<std::wstring> WideFrom(UINT code_page, std::string_view bytes) {
  if (bytes.empty()) return std::wstring();
  const int size = static_cast<int>(bytes.size());
  const int length =
      ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length);
  return wide;
}

// Nothing when some character has no exact equivalent in `code_page`.
std::optional<std::string> NarrowFrom(UINT code_page, std::wstring_view wide) {
  if (wide.empty()) return std::string();
  // UTF-8 and UTF-7 take neither flag nor default character, and lose nothing.
  const bool unicode = code_page == CP_UTF8 || code_page == CP_UTF7;
  const DWORD flags = unicode ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL used_default = FALSE;
  BOOL* const lost = unicode ? nullptr : &used_default;
  const int size = static_cast<int>(wide.size());
  const int length =
      ::WideCharToMultiByte(code_page, flags, wide.data(), size, nullptr, 0, nullptr, lost);
  if (length <= 0 || used_default) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(code_page, flags, wide.data(), size, bytes.data(), length, nullptr, lost);
  if (used_default) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<std::string> Utf8FromCodePage(unsigned code_page, std::string_view bytes) {
  const auto wide = WideFrom(code_page, bytes);
  if (!wide) return std::nullopt;
  // Some pages read several byte sequences as one character, and write back only one of them.
  if (NarrowFrom(code_page, *wide) != std::string(bytes)) return std::nullopt;
  return NarrowFrom(CP_UTF8, *wide);
}

std::optional<std::string> CodePageFromUtf8(unsigned code_page, std::string_view text) {
  const auto wide = WideFrom(CP_UTF8, text);
  if (!wide) return std::nullopt;
  auto bytes = NarrowFrom(code_page, *wide);
  // A character written as bytes that read back as another is lost as surely as a "?".
  if (!bytes || WideFrom(code_page, *bytes) != wide) return std::nullopt;
  return bytes;
}

unsigned AnsiCodePage() { return ::GetACP(); }

std::optional<std::string> Utf8FromAnsi(std::string_view bytes) {
  return Utf8FromCodePage(AnsiCodePage(), bytes);
}

std::optional<std::string> AnsiFromUtf8(std::string_view text) {
  return CodePageFromUtf8(AnsiCodePage(), text);
}

std::string_view NewTextFileLineEnd() { return "\r\n"; }

bool NewTextFileInAnsi() { return true; }

}  // namespace tarnwick
