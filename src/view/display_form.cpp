#include "view/display_form.h"

#include <vector>

#include "platform/path_text.h"

namespace tarnwick {

namespace {

constexpr std::string_view kEllipsis = "...";

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// "..." and as many whole characters from the end of `text` as fit.
std::string ElidedLeft(std::string_view text, const TextWidth& width_of, int width) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::string candidate = std::string(kEllipsis) + std::string(text.substr(start));
    if (width_of(candidate) <= width) return candidate;
    do {
      ++start;
    } while (start < text.size() && IsContinuationByte(text[start]));
  }
  return std::string(kEllipsis);
}

}  // namespace

std::string DisplayForm(std::string_view path, const TextWidth& width_of, int width) {
  if (width_of(path) <= width) return std::string(path);
  const std::size_t root_length = RootLength(path);
  std::vector<std::string_view> parts;
  for (std::size_t start = root_length; start < path.size();) {
    std::size_t end = start;
    while (end < path.size() && !IsPathSeparator(path[end])) ++end;
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  if (parts.empty()) return ElidedLeft(path, width_of, width);
  const std::string root(path.substr(0, root_length));  // "/", "C:\", "\\server\share\"
  // A folder written with its trailing separator keeps it: that is how a folder shows.
  const bool trailing = IsPathSeparator(path.back());
  // The names from `first` on, as the end of a shortened path.
  const auto tail = [&](std::size_t first) {
    std::string text;
    for (std::size_t i = first; i < parts.size(); ++i) {
      if (i > first) text += kPreferredSeparator;
      text += parts[i];
    }
    if (trailing) text += kPreferredSeparator;
    return text;
  };
  for (std::size_t first = 1; first < parts.size(); ++first) {
    const std::string candidate = root + std::string(kEllipsis) + kPreferredSeparator + tail(first);
    if (width_of(candidate) <= width) return candidate;
  }
  // The root gives way before a name is cut: the last name says where the copy goes.
  const std::string last = tail(parts.size() - 1);
  const std::string candidate = std::string(kEllipsis) + kPreferredSeparator + last;
  if (width_of(candidate) <= width) return candidate;
  // A last name too long for the room on its own.
  return ElidedLeft(last, width_of, width);
}

}  // namespace tarnwick
