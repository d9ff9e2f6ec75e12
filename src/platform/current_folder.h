// The process's current folder: the folder the chooser shows, against which relative paths are
// resolved.
#pragma once

#include <optional>
#include <string>

namespace tarnwick {

// Its full path; nothing, with the reason in `why`, when the system cannot tell (it was removed).
std::optional<std::string> CurrentFolder(std::string* why);

// Makes `folder` the current folder. A relative one is taken from the current folder; on Windows
// a drive-relative one ("D:", "D:photos") from the folder last used on that drive, which the
// program remembers itself. False, with the reason in `why`, when the folder cannot be reached;
// the current folder is then unchanged.
bool ChangeCurrentFolder(const std::string& folder, std::string* why);

}  // namespace tarnwick
