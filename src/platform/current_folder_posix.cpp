#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/current_folder.h"

namespace tarnwick {

Result<std::string> CurrentFolder() {
  std::error_code error;
  auto folder = std::filesystem::current_path(error);
  if (error) return SystemError{error.value()};
  return folder.string();
}

Result<void> ChangeCurrentFolder(const std::string& folder) {
  if (::chdir(folder.c_str()) != 0) return SystemError::Last();
  return {};
}

}  // namespace tarnwick
