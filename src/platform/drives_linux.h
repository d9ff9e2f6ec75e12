// The drives Linux has: the volumes of the mount table a person would copy to.
#pragma once

#include "platform/drives.h"

namespace tarnwick {

// Read from /proc/self/mountinfo and /dev/disk/by-label, neither of which asks a volume
// anything: a network or FUSE mount that has stopped answering lists like any other.
class MountedDriveList final : public DriveList {
 public:
  std::vector<Drive> Drives() const override;
};

}  // namespace tarnwick
