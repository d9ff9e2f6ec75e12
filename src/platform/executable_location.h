// Where the running executable lives: the settings file sits beside it.
#pragma once

#include <string>

namespace tarnwick {

class ExecutableLocation {
 public:
  virtual ~ExecutableLocation() = default;
  // The executable's full path, asked of the system at each call.
  virtual std::string ExecutablePath() const = 0;
};

// Asks the system: /proc/self/exe on Linux, GetModuleFileNameW on Windows.
class ProcessExecutableLocation final : public ExecutableLocation {
 public:
  std::string ExecutablePath() const override;
};

// A fixed path, for a program that knows better than the system (and for tests).
class FixedExecutableLocation final : public ExecutableLocation {
 public:
  explicit FixedExecutableLocation(std::string path) : path_(std::move(path)) {}
  std::string ExecutablePath() const override { return path_; }

 private:
  std::string path_;
};

}  // namespace tarnwick
