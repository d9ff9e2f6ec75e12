// What a path names, as far as the system will say.
#pragma once

#include <string>

namespace tarnwick {

enum class PathKind {
  kNothing,  // no such file or folder, or a path through a file
  kFolder,
  kFile,     // a regular file
  kOther,    // a device, a pipe, a socket
  kUnknown,  // cannot be looked at: no permission, a loop of links, a failing disk
};

// Follows symbolic links: a link names what it leads to, and a link to nowhere names nothing.
PathKind KindOfPath(const std::string& path);

}  // namespace tarnwick
