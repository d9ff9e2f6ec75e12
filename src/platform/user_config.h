// What decides where a program keeps its settings: whether its own folder takes new files, and
// where the user's own configuration folder is. One implementation per system.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

// Reads one environment variable, as UTF-8; nothing when it is not set.
using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> EnvironmentVariable(const char* name);

// True when `folder` exists and this program may not create files in it: no permission, a
// read-only disk. Asks the system instead of trying: nothing is written. A folder that does not
// exist refuses nothing.
bool FolderRefusesNewFiles(const std::string& folder);

// True when anything at all is at `path`, a link to nowhere too.
bool AnythingAt(const std::string& path);

// The user's own configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config, on Linux; %APPDATA% on Windows. Empty when it cannot be found.
std::string UserConfigFolder(const EnvironmentReader& environment);

// The user's home folder: $HOME, else the password database's, on Linux; %USERPROFILE%, else
// the system's profile folder, on Windows. Empty when it cannot be found.
std::string UserHomeFolder(const EnvironmentReader& environment);

// Creates one folder, private to the user as configuration folders are. A failure is left for
// the write into it to report.
void CreatePrivateFolder(const std::string& folder);

// Where the help says an installed program keeps its settings, completing "the settings are
// kept in ".
extern const std::string_view kUserSettingsFileHelp;

}  // namespace tarnwick
