// Texts are UTF-8 inside the program; the Windows calls take UTF-16. Only the platform's Windows
// files convert.
#pragma once

#include <string>
#include <string_view>

#include "platform/system_error.h"

namespace tarnwick {

std::wstring Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::wstring_view text);

}  // namespace tarnwick
