// The option buttons. The stored flag, not the caption, decides: each press flips what the
// settings file holds, and the button shows what was written.
#pragma once

#include "commands/services.h"
#include "state/main_window_state.h"

namespace tarnwick {

// Button4Click, Button5Click and Button6Click: the option's row of the options table
// (view/options.h) says where it is stored.
void ToggleOption(MainWindowState& state, const Services& services, Option option);

}  // namespace tarnwick
