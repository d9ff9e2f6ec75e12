#include <sys/mount.h>
#include <unistd.h>

#include "support/test_support.h"

namespace tarnwick::testing {

std::string Native(std::string_view slash_path) { return std::string(slash_path); }

bool MarkHidden(const std::string&) { return false; }

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "tarnwick-test-XXXXXX").string();
  path_ = ::mkdtemp(pattern.data());
}

TmpfsMount::TmpfsMount(const fs::path& where, const std::string& size) : where_(where) {
  fs::create_directories(where_);
  const std::string options = "size=" + size;
  mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

TmpfsMount::~TmpfsMount() {
  if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
}

bool TmpfsMount::MakeReadOnly() {
  return ::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}  // namespace tarnwick::testing
