// The drives (volumes) a person would pick as a place to copy to.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarnwick {

struct Drive {
  std::string root;   // where its folders start: "/", "/media/usb", "C:\"
  std::string label;  // its own name, empty when it has none
  friend bool operator==(const Drive&, const Drive&) = default;
};

class DriveList {
 public:
  virtual ~DriveList() = default;
  // The machine's drives now: on Linux the system's drive first, on Windows in letter order.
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

}  // namespace tarnwick
