// What a stat record says of a file, as a snapshot; for the Linux platform files.
#pragma once

#include <sys/stat.h>

#include "platform/source_file.h"

namespace tarnwick {

FileSnapshot SnapshotFromStat(const struct stat& info);

}  // namespace tarnwick
