// The drives Windows has: each drive letter in use, in letter order.
#pragma once

#include "platform/drives.h"

namespace tarnwick {

// Roots "C:\"; the label is the volume's name, for a network drive the share it stands for. An
// empty disc or card drive is listed without a label: choosing it is what reports it as not ready.
class WindowsDriveList final : public DriveList {
 public:
  std::vector<Drive> Drives() const override;
};

}  // namespace tarnwick
