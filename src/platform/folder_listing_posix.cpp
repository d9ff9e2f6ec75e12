#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/folder_listing.h"

namespace tarnwick {

namespace {

struct CloseFolder {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

// Folders with a hundred thousand entries must stay quick, so the entry type comes from readdir
// and only links and file systems that do not report a type cost a stat.
Result<std::vector<std::string>> ListSubfolders(const std::string& folder) {
  const std::unique_ptr<DIR, CloseFolder> dir(::opendir(folder.c_str()));
  if (!dir) {
    return SystemError::Last();
  }
  const int dir_fd = ::dirfd(dir.get());
  std::vector<std::string> names;
  for (;;) {
    // readdir tells the end from a failure only through errno.
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) break;
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    bool is_folder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat info;
      is_folder = ::fstatat(dir_fd, name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    if (is_folder) names.emplace_back(name);
  }
  if (errno != 0) {
    return SystemError::Last();
  }
  return names;
}

}  // namespace tarnwick
