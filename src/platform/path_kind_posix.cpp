/*
 * Sorts a path by a single stat call, which follows links, so a link to nowhere fails with ENOENT
 * and counts as nothing.
 */
#include <sys/stat.h>

#include <cerrno>

#include "platform/path_kind.h"

namespace tarnwick {

PathKind KindOfPath(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return (errno == ENOENT || errno == ENOTDIR) ? PathKind::kNothing : PathKind::kUnknown;
  }
  if (S_ISDIR(info.st_mode)) return PathKind::kFolder;
  if (S_ISREG(info.st_mode)) return PathKind::kFile;
  return PathKind::kOther;
}

}  // namespace tarnwick
