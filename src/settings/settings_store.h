// Where the job's settings file is, as a service: every command that reads or writes a setting
// opens it here, anew at each use, so a change made meanwhile (by another command, another copy
// of the program or by hand) is seen at once.
#pragma once

#include <string>

#include "platform/executable_location.h"
#include "settings/settings_file.h"

namespace tarnwick {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The settings file, for one use.
  virtual SettingsFile Open() const = 0;
};

// velmo.ini beside the executable, wherever the executable is right now; for a program in a
// folder it cannot write, the user's own (settings_location.h).
class SettingsBesideExecutable final : public SettingsStore {
 public:
  explicit SettingsBesideExecutable(const ExecutableLocation& executable)
      : executable_(executable) {}
  SettingsFile Open() const override { return SettingsFile::BesideExecutable(executable_); }

 private:
  const ExecutableLocation& executable_;
};

}  // namespace tarnwick
