// The subfolders of a folder, as the file system hands them out.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

// The names of the folders (and links to folders) directly in `folder`, in no particular order;
// nothing, with the system's words in `why` when given, when it cannot be opened. May wait as
// long as the folder's drive takes to answer.
std::optional<std::vector<std::string>> ListSubfolders(const std::string& folder,
                                                       std::string* why = nullptr);

}  // namespace tarnwick
