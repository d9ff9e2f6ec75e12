#include "support/test_support.h"

#include <algorithm>

namespace tarnwick::testing {

TempFolder::~TempFolder() {
  std::error_code ignored;
  const fs::path here = fs::current_path(ignored);
  const auto [inside, _] = std::mismatch(path_.begin(), path_.end(), here.begin(), here.end());
  if (!path_.empty() && inside == path_.end()) fs::current_path(path_.parent_path(), ignored);
  fs::remove_all(path_, ignored);
}

}  // namespace tarnwick::testing
