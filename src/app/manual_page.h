// The manual page tarnwick(1), made from the same document as --help.
#pragma once

#include <string>

namespace tarnwick {

// The page in the man macro language.
std::string ManualPage();

}  // namespace tarnwick
