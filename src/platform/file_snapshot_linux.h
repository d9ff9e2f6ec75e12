// What a stat record says of a file, as a snapshot; for the Linux platform files.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/source_file.h"

namespace tarnwick {

// `stable_identity`: the file's volume keeps its numbers (see FileSnapshot).
FileSnapshot SnapshotFromStat(const struct stat& info, bool stable_identity);

// Whether the volume of the file open as `fd` keeps its files' numbers.
bool StableIdentityOf(int fd);
bool StableIdentityAt(const std::string& path);

}  // namespace tarnwick
