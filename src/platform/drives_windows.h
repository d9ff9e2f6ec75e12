// The drives Windows has: each drive letter in use, in letter order.
#pragma once

#include "platform/drives.h"

namespace tarnwick {

// Roots "C:\", found without asking any drive anything. The label, the volume's name or for a
// network drive the share it stands for, is asked of each drive off the window's thread: an
// empty disc drive, a disk spinning up or a lost network drive takes its time or never answers.
class WindowsDriveList final : public DriveList {
 public:
  std::vector<Drive> Drives() const override;
};

}  // namespace tarnwick
