// Texts are UTF-8 inside the program; the Windows calls take UTF-16. Only the platform's Windows
// files convert.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

std::wstring Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::wstring_view text);

// The system's own words for an error code, without the line break it ends them with.
std::string SystemErrorText(unsigned long code);

}  // namespace tarnwick
