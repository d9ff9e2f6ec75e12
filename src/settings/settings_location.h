// Where the settings file lives. Beside the executable, so each copy of the program in a folder
// of its own keeps a copy job of its own; an installed program, whose folder its user cannot
// write, keeps them in the user's configuration folder instead.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tarnwick {

// Reads one environment variable; nullptr when it is not set.
using EnvironmentReader = std::function<const char*(const char*)>;

struct SettingsLocation {
  std::string path;
  // True for the user's configuration folder, false for beside the executable.
  bool in_user_config = false;
};

// velmo.ini beside the executable, unless the executable's folder refuses writes and holds no
// velmo.ini: then tarnwick/velmo.ini in $XDG_CONFIG_HOME (an absolute path), else in
// $HOME/.config. Looks only; creates nothing.
SettingsLocation LocateSettingsFile(std::string_view executable_path,
                                    const EnvironmentReader& environment);
SettingsLocation LocateSettingsFile(std::string_view executable_path);

// Creates the folders above a settings file in the user's configuration folder, private to the
// user as configuration folders are. Failures are left for the write to report.
void CreateUserConfigFolder(const SettingsLocation& location);

}  // namespace tarnwick
