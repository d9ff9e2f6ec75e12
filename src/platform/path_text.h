// Path pieces as the program sees them: a path is text, split at its last separator.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick {

#ifdef _WIN32
// A drive letter's ":" ends a folder part as a "\" does.
inline constexpr std::string_view kPathSeparators = "\\:";
inline constexpr char kPreferredSeparator = '\\';
// What Windows refuses in a file name, control characters too.
inline constexpr std::string_view kForbiddenNameCharacters = "<>:\"/\\|?*";
inline constexpr bool kControlCharactersForbiddenInNames = true;
#else
inline constexpr std::string_view kPathSeparators = "/";
inline constexpr char kPreferredSeparator = '/';
inline constexpr std::string_view kForbiddenNameCharacters = "/";
inline constexpr bool kControlCharactersForbiddenInNames = false;
#endif

bool IsPathSeparator(char c);

// True for a character no file name may hold.
bool IsForbiddenInName(char c);

// The length of the root that `path` starts with, 0 for none: "/" on Linux; on Windows "C:\",
// "C:" (that drive's current folder), "\" (the current drive's root) and "\\server\share\".
std::size_t RootLength(std::string_view path);

// True for a path that names one place whatever the current folder is: "/..." on Linux, "C:\..."
// or "\\server\share..." on Windows.
bool IsAbsolutePath(std::string_view path);

// Everything after the last separator.
std::string FileNamePart(std::string_view path);

// Everything up to and including the last separator; empty when there is none.
std::string FolderPart(std::string_view path);

// The text with one separator added unless it is empty or already ends in one.
std::string WithTrailingSeparator(std::string_view folder);

// The text without separators at its end, except those of a whole root ("/", "C:\").
std::string_view WithoutTrailingSeparators(std::string_view path);

}  // namespace tarnwick
