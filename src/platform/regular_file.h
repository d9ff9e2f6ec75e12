// Reads a small file whole, but only a regular file (or a link to one): a pipe would hold the
// read up for ever, and a device such as /dev/zero would never end.
#pragma once

#include <string>

#include "platform/result.h"

namespace tarnwick {

struct RegularFileContents {
  enum class Status { kRead, kMissing, kFolder, kNotAFile, kFailed };
  Status status = Status::kFailed;
  std::string bytes;
  SystemError error = {};  // kFailed: why
};

// kMissing for no file at the path (a link to nowhere too), kFolder and kNotAFile for what is
// not read at all.
RegularFileContents ReadRegularFile(const std::string& path);

}  // namespace tarnwick
