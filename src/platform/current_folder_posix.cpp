#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/current_folder.h"

namespace tarnwick {

std::optional<std::string> CurrentFolder(std::string* why) {
  std::error_code error;
  auto folder = std::filesystem::current_path(error);
  if (error) {
    *why = error.message();
    return std::nullopt;
  }
  return folder.string();
}

bool ChangeCurrentFolder(const std::string& folder, std::string* why) {
  if (::chdir(folder.c_str()) == 0) return true;
  *why = std::strerror(errno);
  return false;
}

}  // namespace tarnwick
