// Whether there is a display to show the window on, asked before Qt starts: Qt aborts the
// program when the display it is told to use does not answer.
#pragma once

namespace tarnwick {

// True when the X server named by DISPLAY or the Wayland compositor named by WAYLAND_DISPLAY
// answers, or when QT_QPA_PLATFORM asks for a platform that needs neither (offscreen, ...).
bool DisplayReachable();

}  // namespace tarnwick
