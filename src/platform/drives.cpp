#include "platform/drives.h"

#include <string_view>

#include "platform/path_text.h"

namespace tarnwick {

namespace {

// True when `path` is `root` or lies below it; "/mnt/ab" is not below "/mnt/a".
bool IsAtOrBelow(std::string_view path, std::string_view root) {
  if (!path.starts_with(root)) return false;
  return path.size() == root.size() || IsPathSeparator(root.back()) ||
         IsPathSeparator(path[root.size()]);
}

}  // namespace

int DriveIndexOf(const std::string& folder, const std::vector<Drive>& drives) {
  int best = -1;
  std::size_t best_length = 0;
  for (std::size_t i = 0; i < drives.size(); ++i) {
    const std::string_view root = WithoutTrailingSeparators(drives[i].root);
    if (root.empty() || !IsAtOrBelow(folder, root)) continue;
    if (best < 0 || root.size() > best_length) {
      best = static_cast<int>(i);
      best_length = root.size();
    }
  }
  return best;
}

}  // namespace tarnwick
