/*
 * Only a leading slash counts as a root, one character long.
 */
#include "platform/path_text.h"

namespace tarnwick {

std::size_t RootLength(std::string_view path) { return path.starts_with('/') ? 1 : 0; }

bool IsAbsolutePath(std::string_view path) { return RootLength(path) > 0; }

}  // namespace tarnwick
