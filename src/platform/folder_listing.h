// The subfolders of a folder, as the file system hands them out.
#pragma once

#include <string>
#include <vector>

#include "platform/result.h"

namespace tarnwick {

// The names of the folders (and links to folders) directly in `folder`, in no particular order.
// A folder that cannot be opened, or whose listing breaks off (a damaged disk, a lost network
// mount), gives the error: it is never passed off as empty or as complete.
Result<std::vector<std::string>> ListSubfolders(const std::string& folder);

}  // namespace tarnwick
