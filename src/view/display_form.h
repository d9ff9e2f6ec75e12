// How a label shows a path that does not fit its width.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tarnwick {

// The width of a text in the label's font, in pixels.
using TextWidth = std::function<int(std::string_view)>;

// `path` itself when it fits `width`; otherwise leading folders give way to "..." one at a
// time, keeping the root, the last name (a file name, or a folder's) and a trailing separator;
// when even that does not fit, the end of the path that fits after "...".
std::string DisplayForm(std::string_view path, const TextWidth& width_of, int width);

}  // namespace tarnwick
