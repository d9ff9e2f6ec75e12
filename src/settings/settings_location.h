// Where the settings file lives. Beside the executable, so each copy of the program in a folder
// of its own keeps a copy job of its own; an installed program, whose folder its user cannot
// write, keeps them in the user's configuration folder instead.
#pragma once

#include <string>
#include <string_view>

#include "platform/user_config.h"

namespace tarnwick {

struct SettingsLocation {
  std::string path;
  // True for the user's configuration folder, false for beside the executable.
  bool in_user_config = false;
};

// velmo.ini beside the executable, unless the executable's folder refuses writes and holds no
// velmo.ini: then tarnwick/velmo.ini in the user's configuration folder ($XDG_CONFIG_HOME when
// it is an absolute path, else $HOME/.config, on Linux; %APPDATA% on Windows). Looks only;
// creates nothing.
SettingsLocation LocateSettingsFile(std::string_view executable_path,
                                    const EnvironmentReader& environment);
SettingsLocation LocateSettingsFile(std::string_view executable_path);

// Creates the folders above a settings file in the user's configuration folder, private to the
// user as configuration folders are. Failures are left for the write to report.
void CreateUserConfigFolder(const SettingsLocation& location);

}  // namespace tarnwick
