#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/folder_listing.h"

namespace tarnwick {

// Folders with a hundred thousand entries must stay quick, so the entry type comes from readdir
// and only links and file systems that do not report a type cost a stat.
std::optional<std::vector<std::string>> ListSubfolders(const std::string& folder,
                                                       std::string* why) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    if (why != nullptr) *why = std::strerror(errno);
    return std::nullopt;
  }
  const int dir_fd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    bool is_folder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat info;
      is_folder = ::fstatat(dir_fd, name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    if (is_folder) names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

}  // namespace tarnwick
