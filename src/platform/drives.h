// The drives (volumes) a person would pick as a place to copy to.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarnwick {

// Asks a drive itself for its name: may wait as long as the drive does (a disk spinning up, a
// network drive that has gone). A plain function, so that a call that never returns holds on to
// nothing of the program's.
using LabelAsker = std::string (*)(const std::string& root);

struct Drive {
  std::string root;   // where its folders start: "/", "/media/usb", "C:\"
  std::string label;  // its own name, empty when it has none
  // Where its name is known only by asking the drive: how to ask. Null when `label` is all.
  LabelAsker ask_label = nullptr;
  friend bool operator==(const Drive&, const Drive&) = default;
};

class DriveList {
 public:
  virtual ~DriveList() = default;
  // The machine's drives now, on Linux the system's drive first, on Windows in letter order;
  // found without asking any drive anything, so that one that has stopped answering holds
  // nothing up.
  virtual std::vector<Drive> Drives() const = 0;
};

// A list given up front (tests, benchmarks).
class FixedDriveList final : public DriveList {
 public:
  explicit FixedDriveList(std::vector<Drive> drives) : drives_(std::move(drives)) {}
  std::vector<Drive> Drives() const override { return drives_; }

 private:
  std::vector<Drive> drives_;
};

// The index of the drive whose root holds `folder`: the innermost one when roots nest
// ("/media/usb" inside "/"); -1 when none does.
int DriveIndexOf(const std::string& folder, const std::vector<Drive>& drives);

}  // namespace tarnwick
