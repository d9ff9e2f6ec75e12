/*
 * Converts between UTF-8 and UTF-16 and puts system errors into words. Each conversion calls the
 * system twice, first to measure, then to fill a string of that length. Error texts arrive as
 * UTF-16 and take the same way out.
 */
#include "platform/utf16_windows.h"

#include <windows.h>

namespace tarnwick {

std::wstring Utf16FromUtf8(std::string_view text) {
  // The system call takes a size of 0 as an error, so empty text is answered here.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8FromUtf16(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

std::string SystemErrorText(int code) {
  wchar_t* buffer = nullptr;
  // The system allocates the text and stores its address in `buffer`, hence the cast and
  // LocalFree. Placeholders such as %1 stay as they are, since no arguments are passed.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length > 0 ? std::wstring(buffer, length) : std::wstring();
  ::LocalFree(buffer);
  // System messages usually end in CR LF, which would break a log line.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
    text.pop_back();
  }
  if (text.empty()) return "system error " + std::to_string(code);
  return Utf8FromUtf16(text);
}

int LastSystemError() { return static_cast<int>(::GetLastError()); }

}  // namespace tarnwick
