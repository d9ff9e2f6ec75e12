/*
 * Removes a test's folder with errors ignored, since a destructor must not throw, and lists
 * folders in a fixed order.
 */
#include "support/test_support.h"

#include <algorithm>

namespace tarnwick::testing {

TempFolder::~TempFolder() {
  std::error_code ignored;
  const fs::path here = fs::current_path(ignored);
  // Compared name by name: when all of path_ matches, the current folder is that folder or one
  // below it. /tmp/ab is thus not taken to be inside /tmp/a.
  const auto [inside, _] = std::mismatch(path_.begin(), path_.end(), here.begin(), here.end());
  if (!path_.empty() && inside == path_.end()) fs::current_path(path_.parent_path(), ignored);
  fs::remove_all(path_, ignored);
}

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  // The iterator gives names in no set order and does not enter subfolders.
  for (const auto& entry : fs::directory_iterator(NativePath(folder))) {
    names.push_back(PathText(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tarnwick::testing
