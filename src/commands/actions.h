// The window's actions, named for what they do, and the one table of which handler runs each.
// A window turns its native events into these; which control raises which is said in
// view/window_layout.h.
#pragma once

#include <string>

#include "commands/services.h"
#include "state/main_window_state.h"

namespace tarnwick {

enum class Action {
  kCopy,
  kChooseSource,
  kShowChooser,
  kToggleAutoExecute,
  kToggleAutoDelete,
  kToggleAutoName,
  kCollapse,
  kShrinkTargetFont,
  kOpenProjectPage,
  // The chooser's: `folder` is the picked drive's remembered folder, or the list item's.
  kChooseDrive,
  kOpenFolderByDoubleClick,
  kOpenFolderByEnter,
};

// `folder` matters only to the chooser's actions.
using ActionHandler = void (*)(MainWindowState& state, const Services& services,
                               const std::string& folder);

ActionHandler HandlerOf(Action action);

}  // namespace tarnwick
