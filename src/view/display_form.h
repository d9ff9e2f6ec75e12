// How a label shows a path that does not fit its width.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tarnwick {

// The width of a text in the label's font, in pixels.
using TextWidth = std::function<int(std::string_view)>;

// `path` itself when it fits `width`; otherwise leading folders give way to "..." one at a
// time, keeping the root, the last name (a file name, or a folder's) and a trailing separator.
// When even the root and the last name do not fit, the root goes; when the last name alone does
// not fit, the end of it that fits after "...". Only the last name is ever cut.
std::string DisplayForm(std::string_view path, const TextWidth& width_of, int width);

}  // namespace tarnwick
