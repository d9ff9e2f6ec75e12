// The three option buttons. The stored flag, not the caption, decides: each press flips what
// the settings file holds, and the button shows what was written.
#pragma once

#include "commands/services.h"
#include "state/main_window_state.h"

namespace tarnwick {

void Button4Click(MainWindowState& state, const Services& services);  // Auto Execute
void Button5Click(MainWindowState& state, const Services& services);  // Auto Delete
void Button6Click(MainWindowState& state, const Services& services);  // Auto Name

}  // namespace tarnwick
