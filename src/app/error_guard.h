// Every handler runs through this guard: whatever escapes it is shown in the standard error
// box and the program goes on waiting for input.
#pragma once

#include <functional>
#include <string>

#include "platform/message_boxes.h"

namespace tarnwick {

// The message as the error box shows it: a "." is added when the last character sorts after it.
std::string StandardErrorText(std::string message);

// Runs `handler`; on an escaping error shows the error box captioned `title` and returns false.
bool RunGuarded(MessageBoxes& boxes, const std::string& title,
                const std::function<void()>& handler);

}  // namespace tarnwick
