/*
 * Looks up the user's folders and probes paths through system calls. Variables come from the
 * reader passed in, and the fallbacks form a chain: XDG_CONFIG_HOME, then HOME, then the password
 * database. An empty result means that the whole chain gave nothing.
 */
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/path_text.h"
#include "platform/user_config.h"

namespace tarnwick {

const std::string_view kUserSettingsFileHelp =
    "$XDG_CONFIG_HOME/tarnwick/velmo.ini instead, or in ~/.config/tarnwick/velmo.ini when "
    "XDG_CONFIG_HOME is not set.";

std::optional<std::string> EnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return value;
}

// The kernel's answer covers permission bits (for root too), read-only mounts and immutable
// folders.
bool FolderRefusesNewFiles(const std::string& folder) {
  // AT_EACCESS checks the effective user, as creating a file does, not the real one.
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0) return false;
  return errno == EACCES || errno == EPERM || errno == EROFS;
}

bool AnythingAt(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::string UserHomeFolder(const EnvironmentReader& environment) {
  if (const auto home = environment("HOME"); home && !home->empty()) return *home;
  // Holds the strings `entry` points into, so pw_dir is copied out on return. A record that does
  // not fit fails with ERANGE.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without a record also gives 0, with `found` null.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return {};
}

// A relative $XDG_CONFIG_HOME is to be ignored.
std::string UserConfigFolder(const EnvironmentReader& environment) {
  if (const auto config = environment("XDG_CONFIG_HOME"); config && IsAbsolutePath(*config)) {
    return *config;
  }
  const std::string home = UserHomeFolder(environment);
  if (home.empty()) return {};
  return WithTrailingSeparator(home) + ".config";
}

// Makes the last folder only: its parent must exist.
void CreatePrivateFolder(const std::string& folder) { ::mkdir(folder.c_str(), 0700); }

}  // namespace tarnwick
