// The settings file "velmo.ini" beside the executable. Each use opens it anew, so a change
// made by another command, or by hand, is seen at once.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/executable_location.h"

namespace tarnwick {

// Names stored in the file.
namespace setting {
inline constexpr const char* kFileName = "velmo.ini";
inline constexpr const char* kFiles = "Files";
inline constexpr const char* kSource = "Source";
inline constexpr const char* kTarget = "Target";
inline constexpr const char* kExecution = "Execution";
inline constexpr const char* kImmediate = "Immediate";
inline constexpr const char* kDelete = "Delete";
inline constexpr const char* kName = "Name";
inline constexpr const char* kAuto = "Auto";
}  // namespace setting

// Raised when the file cannot be written; the message is "Unable to write to <path>", the
// reason says why.
class SettingsWriteError : public Error {
 public:
  using Error::Error;
};

// Raised when something is at the file's place that cannot be read as settings: a folder, a
// pipe or a device, a file that is not text or that the system refuses to read. The message
// names it and says which.
class SettingsReadError : public Error {
 public:
  using Error::Error;
};

// How long a write waits while another copy of the program updates the file, before it gives
// up with a SettingsWriteError rather than hang.
inline constexpr std::chrono::milliseconds kSettingsLockTimeout{5000};

class SettingsFile {
 public:
  explicit SettingsFile(std::string path,
                        std::chrono::milliseconds lock_timeout = kSettingsLockTimeout)
      : path_(std::move(path)), lock_timeout_(lock_timeout) {}

  // The settings file in the executable's folder, wherever the executable is right now; for a
  // program in a folder it cannot write, the user's own (see settings_location.h).
  static SettingsFile BesideExecutable(const ExecutableLocation& executable);

  const std::string& Path() const { return path_; }

  // The stored text (at most 1023 characters), or the default without its trailing blanks. A
  // missing file gives the default; one that cannot be read raises SettingsReadError.
  std::string ReadSettingText(std::string_view section, std::string_view key,
                              std::string_view default_value) const;
  // The same, whatever the length: a path cut short names some other file or folder.
  std::string ReadWholeSettingText(std::string_view section, std::string_view key,
                                   std::string_view default_value) const;
  // Reads, changes and writes back the whole file while holding off other copies of the program
  // doing the same, so that no write undoes another's.
  void WriteSettingText(std::string_view section, std::string_view key, std::string_view value);

  // Nonzero integers are on; a missing, empty or non-integer value gives the default.
  bool ReadSettingFlag(std::string_view section, std::string_view key, bool default_value) const;
  // Stores "1" or "0".
  void WriteSettingFlag(std::string_view section, std::string_view key, bool value);

 private:
  [[noreturn]] void ThrowWriteError(std::string reason) const;

  std::string path_;
  std::chrono::milliseconds lock_timeout_;
  // In the user's configuration folder, which the first write creates.
  bool in_user_config_ = false;
};

}  // namespace tarnwick
