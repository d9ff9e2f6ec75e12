// Whether there is a display to show the window on, asked before Qt starts: Qt aborts the
// program when the display it is told to use does not answer.
#pragma once

#include <chrono>

namespace tarnwick {

// How long a display may take to answer before there is taken to be none.
inline constexpr std::chrono::milliseconds kDisplayAnswerTimeLimit{5000};

// True when the X server named by DISPLAY or the Wayland compositor named by WAYLAND_DISPLAY
// answers within `time_limit`, or when QT_QPA_PLATFORM asks for a platform that needs neither
// (offscreen, ...).
bool DisplayReachable(std::chrono::milliseconds time_limit = kDisplayAnswerTimeLimit);

}  // namespace tarnwick
