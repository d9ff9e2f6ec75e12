/*
 * Gets the executable's path by reading the link /proc/self/exe, which the kernel keeps for each
 * process; a failed read becomes an InputOutputError.
 */
#include <filesystem>
#include <system_error>

#include "platform/error.h"
#include "platform/executable_location.h"

namespace tarnwick {

std::string ProcessExecutableLocation::ExecutablePath() const {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    throw InputOutputError("Cannot find the program's own file: " + error.message());
  }
  return path.string();
}

}  // namespace tarnwick
