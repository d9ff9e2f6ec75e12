// Where the settings file lives. Beside the executable, so each copy of the program in a folder
// of its own keeps a copy job of its own; an installed program, and one in a folder its user
// cannot write, keeps them in the user's configuration folder instead.
#pragma once

#include <string>
#include <string_view>

#include "platform/user_config.h"

namespace tarnwick {

struct SettingsLocation {
  std::string path;
  // True for the user's configuration folder, false for beside the executable.
  bool in_user_config = false;
  // In the user's configuration folder because the program is installed, not because its
  // folder refuses writes.
  bool installed = false;
};

// True for an executable in a tree that cmake --install (or a package, or a DESTDIR staging)
// made: the desktop entry named after the application id is in ../share/applications.
bool IsInstalledProgram(std::string_view executable_path);

// velmo.ini beside the executable when one is there: a copy job's own, or one an administrator
// put beside an installed program as a fixed job for every user. Otherwise, for an installed
// program (whoever runs it, root too) or one whose folder refuses writes, tarnwick/velmo.ini in
// the user's configuration folder ($XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config, on Linux; %APPDATA% on Windows); else beside the executable. Looks only;
// creates nothing.
SettingsLocation LocateSettingsFile(std::string_view executable_path,
                                    const EnvironmentReader& environment);
SettingsLocation LocateSettingsFile(std::string_view executable_path);

// Creates the folders above a settings file in the user's configuration folder, private to the
// user as configuration folders are. Failures are left for the write to report.
void CreateUserConfigFolder(const SettingsLocation& location);

}  // namespace tarnwick
