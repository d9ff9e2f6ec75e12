// A path text as std::filesystem takes it, and back. Texts are UTF-8 inside the program, while
// Windows names files in UTF-16 and std::filesystem reads a plain string there in the ANSI code
// page: every path handed to std::filesystem goes through here.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarnwick {

std::filesystem::path NativePath(std::string_view text);
std::string PathText(const std::filesystem::path& path);

}  // namespace tarnwick
