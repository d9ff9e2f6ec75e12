// The three option buttons. The stored flag, not the caption, decides: each press flips what
// the settings file holds, and the caption shows what was written.
#pragma once

#include "platform/executable_location.h"
#include "state/main_window_state.h"

namespace tarnwick {

void Button4Click(MainWindowState& state, const ExecutableLocation& executable);  // Auto Execute
void Button5Click(MainWindowState& state, const ExecutableLocation& executable);  // Auto Delete
void Button6Click(MainWindowState& state, const ExecutableLocation& executable);  // Auto Name

}  // namespace tarnwick
