// Path pieces as the program sees them: a path is text, split at its last separator.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

#ifdef _WIN32
// A drive letter's ":" ends a folder part as a "\" does.
inline constexpr std::string_view kPathSeparators = "\\:";
inline constexpr char kPreferredSeparator = '\\';
#else
inline constexpr std::string_view kPathSeparators = "/";
inline constexpr char kPreferredSeparator = '/';
#endif

bool IsPathSeparator(char c);

// Everything after the last separator.
std::string FileNamePart(std::string_view path);

// Everything up to and including the last separator; empty when there is none.
std::string FolderPart(std::string_view path);

// The text with one separator added unless it is empty or already ends in one.
std::string WithTrailingSeparator(std::string_view folder);

// The text without separators at its end, except the one that is a whole root ("/").
std::string_view WithoutTrailingSeparators(std::string_view path);

}  // namespace tarnwick
