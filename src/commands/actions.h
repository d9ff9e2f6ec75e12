// The one table of which handler runs each of the window's actions (view/action.h). A window
// turns its native events into these through the control table (view/window_layout.h).
#pragma once

#include "commands/services.h"
#include "state/main_window_state.h"
#include "view/action.h"

namespace tarnwick {

// `item` matters only to the chooser's actions: the drive's index, or the folder list's row.
using ActionHandler = void (*)(MainWindowState& state, const Services& services, int item);

ActionHandler HandlerOf(Action action);

}  // namespace tarnwick
