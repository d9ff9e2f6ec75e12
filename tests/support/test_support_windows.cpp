#include <windows.h>

#include <random>

#include "support/test_support.h"

namespace tarnwick::testing {

std::string Native(std::string_view slash_path) {
  std::string path(slash_path);
  if (path.starts_with('/')) path.insert(0, "C:");
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

bool MarkHidden(const std::string& path) {
  return ::SetFileAttributesW(NativePath(path).c_str(), FILE_ATTRIBUTE_HIDDEN) != 0;
}

TempFolder::TempFolder() {
  // No mkdtemp here: try random names until one is new.
  std::random_device seed;
  std::mt19937_64 random(seed());
  const fs::path base = fs::temp_directory_path();
  for (;;) {
    const fs::path candidate = base / ("tarnwick-test-" + std::to_string(random() % 1000000000));
    if (::CreateDirectoryW(candidate.c_str(), nullptr)) {
      path_ = candidate;
      return;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_ALREADY_EXISTS) {
      throw fs::filesystem_error("cannot make a temporary folder", candidate,
                                 std::error_code(static_cast<int>(error), std::system_category()));
    }
  }
}

TmpfsMount::TmpfsMount(const fs::path& where, const std::string&) : where_(where) {
  fs::create_directories(where_);
}

TmpfsMount::~TmpfsMount() = default;

bool TmpfsMount::MakeReadOnly() { return false; }

}  // namespace tarnwick::testing
