#include "settings/settings_location.h"

#include "platform/path_text.h"
#include "settings/settings_file.h"
#include "version.h"

namespace tarnwick {

namespace {

constexpr const char* kConfigFolderName = "tarnwick";

}  // namespace

// The desktop entry rather than the program's own folder name: a tree staged under DESTDIR, or
// installed under any prefix, has it too, and a copy job's folder does not.
bool IsInstalledProgram(std::string_view executable_path) {
  std::string entry = FolderPart(executable_path);
  for (const std::string_view folder : {"..", "share", "applications"}) {
    entry += std::string(folder) + kPreferredSeparator;
  }
  return AnythingAt(entry + kApplicationId + ".desktop");
}

// Every settings use asks, --help included, and a job's folder should not change each time a
// toggle is read: the system is asked whether the folder would take a file, rather than handed
// one to try. A folder that does not exist is not refusing: the write there then reports the
// path the user expects. Any entry named velmo.ini counts, a link to nowhere too: someone put
// it there for this program. Root may write an installed program's folder, but a file there
// would serve every user and outlive the package.
SettingsLocation LocateSettingsFile(std::string_view executable_path,
                                    const EnvironmentReader& environment) {
  const std::string folder = FolderPart(executable_path);
  SettingsLocation beside{.path = folder + setting::kFileName};
  if (AnythingAt(beside.path)) return beside;
  const bool installed = IsInstalledProgram(executable_path);
  if (!installed && !FolderRefusesNewFiles(folder)) return beside;
  const std::string config = UserConfigFolder(environment);
  if (config.empty()) return beside;
  return {.path = WithTrailingSeparator(WithTrailingSeparator(config) + kConfigFolderName) +
                  setting::kFileName,
          .in_user_config = true,
          .installed = installed};
}

SettingsLocation LocateSettingsFile(std::string_view executable_path) {
  return LocateSettingsFile(executable_path, &EnvironmentVariable);
}

void CreateUserConfigFolder(const SettingsLocation& location) {
  if (!location.in_user_config) return;
  const std::string folder = FolderPart(location.path);
  // Each folder on the way that is missing, below the root.
  for (std::size_t end = folder.find_first_of(kPathSeparators, RootLength(folder) + 1);
       end != std::string::npos; end = folder.find_first_of(kPathSeparators, end + 1)) {
    CreatePrivateFolder(folder.substr(0, end));
  }
}

}  // namespace tarnwick
