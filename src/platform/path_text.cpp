/*
 * Takes path texts apart and puts them together by their characters alone, without asking the file
 * system whether anything exists.
 */
#include "platform/path_text.h"

#include <algorithm>

namespace tarnwick {

bool IsPathSeparator(char c) { return kPathSeparators.find(c) != std::string_view::npos; }

bool IsForbiddenInName(char c) {
  // Where char is signed, the bytes of UTF-8 letters are negative and would pass for control
  // characters without the cast.
  const bool control = static_cast<unsigned char>(c) < 0x20;
  return kForbiddenNameCharacters.find(c) != std::string_view::npos ||
         (kControlCharactersForbiddenInNames && control);
}

namespace {
std::string_view::size_type LastSeparator(std::string_view path) {
  return path.find_last_of(kPathSeparators);
}
}  // namespace

std::string FileNamePart(std::string_view path) {
  const auto pos = LastSeparator(path);
  return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string FolderPart(std::string_view path) {
  const auto pos = LastSeparator(path);
  // The separator stays with the folder, so folder and name joined give the path back: "a/b"
  // splits into "a/" and "b".
  return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

std::string WithTrailingSeparator(std::string_view folder) {
  std::string result(folder);
  // An empty folder stays empty, as a lone separator would name the root instead.
  if (!result.empty() && !IsPathSeparator(result.back())) result += kPreferredSeparator;
  return result;
}

std::string_view WithoutTrailingSeparators(std::string_view path) {
  // At least one character stays even where there is no root.
  const std::size_t keep = std::max<std::size_t>(RootLength(path), 1);
  while (path.size() > keep && IsPathSeparator(path.back())) path.remove_suffix(1);
  return path;
}

}  // namespace tarnwick
