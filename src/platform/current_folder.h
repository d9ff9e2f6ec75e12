// The process's current folder: the folder the chooser shows, against which relative paths are
// resolved.
#pragma once

#include <string>

#include "platform/result.h"

namespace tarnwick {

// Its full path; an error when the system cannot tell (it was removed).
Result<std::string> CurrentFolder();

// Makes `folder` the current folder. A relative one is taken from the current folder; on Windows
// a drive-relative one ("D:", "D:photos") from the folder last used on that drive, which the
// program remembers itself. An error when the folder cannot be reached; the current folder is then
// unchanged.
Result<void> ChangeCurrentFolder(const std::string& folder);

}  // namespace tarnwick
