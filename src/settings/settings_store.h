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
  // The file named on the command line (--settings), whose folder is then the job's; empty when
  // the executable's place gives the file.
  virtual std::string NamedFile() const { return {}; }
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

// A running program's: the file --settings named, else the one beside the executable (or the
// user's, as above).
class JobSettings final : public SettingsStore {
 public:
  JobSettings(const ExecutableLocation& executable, std::string named_file)
      : beside_(executable), named_file_(std::move(named_file)) {}
  SettingsFile Open() const override {
    return named_file_.empty() ? beside_.Open() : SettingsFile(named_file_);
  }
  std::string NamedFile() const override { return named_file_; }

 private:
  SettingsBesideExecutable beside_;
  std::string named_file_;
};

}  // namespace tarnwick
