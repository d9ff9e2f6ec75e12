#include "settings/settings_location.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/path_text.h"
#include "settings/settings_file.h"

namespace tarnwick {

namespace {

constexpr const char* kConfigFolderName = "tarnwick";

// Asks the kernel rather than writing a probe file: every settings use asks, --help included,
// and a job's folder should not change each time a toggle is read. The kernel's answer covers
// permission bits (for root too), read-only mounts and immutable folders. A folder that does not
// exist is not refusing: the write there then reports the path the user expects.
bool RefusesWrites(const std::string& folder) {
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0) return false;
  return errno == EACCES || errno == EPERM || errno == EROFS;
}

// Any entry of that name counts, a dangling link too: someone put it there for this program.
bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::string HomeFolder(const EnvironmentReader& environment) {
  if (const char* home = environment("HOME"); home != nullptr && *home != '\0') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return {};
}

// $XDG_CONFIG_HOME when it is an absolute path (a relative one is to be ignored), else
// $HOME/.config; empty when neither can be found.
std::string UserConfigFolder(const EnvironmentReader& environment) {
  if (const char* config = environment("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/') {
    return config;
  }
  const std::string home = HomeFolder(environment);
  if (home.empty()) return {};
  return WithTrailingSeparator(home) + ".config";
}

}  // namespace

SettingsLocation LocateSettingsFile(std::string_view executable_path,
                                    const EnvironmentReader& environment) {
  const std::string folder = FolderPart(executable_path);
  SettingsLocation beside{.path = folder + setting::kFileName, .in_user_config = false};
  if (Exists(beside.path) || !RefusesWrites(folder)) return beside;
  const std::string config = UserConfigFolder(environment);
  if (config.empty()) return beside;
  return {.path = WithTrailingSeparator(config) + kConfigFolderName + "/" + setting::kFileName,
          .in_user_config = true};
}

SettingsLocation LocateSettingsFile(std::string_view executable_path) {
  return LocateSettingsFile(executable_path,
                            [](const char* name) -> const char* { return std::getenv(name); });
}

void CreateUserConfigFolder(const SettingsLocation& location) {
  if (!location.in_user_config) return;
  const std::string folder = FolderPart(location.path);
  for (std::size_t end = folder.find('/', 1); end != std::string::npos;
       end = folder.find('/', end + 1)) {
    ::mkdir(folder.substr(0, end).c_str(), 0700);
  }
}

}  // namespace tarnwick
