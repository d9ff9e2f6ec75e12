// The subfolders of a folder, as the file system hands them out.
#pragma once

#include <string>
#include <vector>

namespace tarnwick {

// The names of the folders (and links to folders) directly in `folder`, in no particular order;
// none when it cannot be read.
std::vector<std::string> ListSubfolders(const std::string& folder);

}  // namespace tarnwick
