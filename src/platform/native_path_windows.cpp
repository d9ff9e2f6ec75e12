/*
 * Converts through UTF-16, the form a path holds natively on Windows, so the ANSI code page never
 * comes in.
 */
#include "platform/native_path.h"
#include "platform/utf16_windows.h"

namespace tarnwick {

std::filesystem::path NativePath(std::string_view text) {
  return std::filesystem::path(Utf16FromUtf8(text));
}

std::string PathText(const std::filesystem::path& path) { return Utf8FromUtf16(path.native()); }

}  // namespace tarnwick
