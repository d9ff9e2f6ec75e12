#include "platform/native_path.h"

namespace tarnwick {

// Linux names are bytes: taken as they are, whatever their encoding.
std::filesystem::path NativePath(std::string_view text) { return std::filesystem::path(text); }

std::string PathText(const std::filesystem::path& path) { return path.native(); }

}  // namespace tarnwick
