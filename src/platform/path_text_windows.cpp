/*
 * Judges roots by a path's first characters alone, without asking the system. Only a backslash
 * completes a root, so "C:/x" has just the two-character root "C:".
 */
#include "platform/path_text.h"

namespace tarnwick {

namespace {

bool IsBackslash(char c) { return c == '\\'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool StartsWithDrive(std::string_view path) {
  return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':';
}

bool IsUnc(std::string_view path) {
  return path.size() > 2 && IsBackslash(path[0]) && IsBackslash(path[1]) && !IsBackslash(path[2]);
}

}  // namespace

std::size_t RootLength(std::string_view path) {
  if (StartsWithDrive(path)) return path.size() > 2 && IsBackslash(path[2]) ? 3 : 2;
  if (IsUnc(path)) {
    // \\server\share\ : the server's name, the share's name and the backslash after it.
    const std::size_t share = path.find('\\', 2);
    if (share == std::string_view::npos) return path.size();
    const std::size_t end = path.find('\\', share + 1);
    // For "\\srv\pub\x" the backslashes after server and share are at 5 and 9, so the root is 10
    // long.
    return end == std::string_view::npos ? path.size() : end + 1;
  }
  return !path.empty() && IsBackslash(path[0]) ? 1 : 0;
}

// "C:x" and "\x" have roots yet still depend on the current folder or drive, so RootLength cannot
// decide this.
bool IsAbsolutePath(std::string_view path) {
  return (StartsWithDrive(path) && path.size() > 2 && IsBackslash(path[2])) || IsUnc(path);
}

}  // namespace tarnwick
