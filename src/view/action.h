// The window's actions, named for what they do. The control table (view/window_layout.h) says
// which event of which control raises each; commands/actions.h says which handler runs it.
#pragma once

namespace tarnwick {

enum class Action {
  kNone,  // the event does nothing
  kCopy,
  kChooseSource,
  kShowChooser,
  kToggleAutoExecute,
  kToggleAutoDelete,
  kToggleAutoName,
  kCollapse,
  kShrinkTargetFont,
  kOpenProjectPage,
  // The chooser's, given the index of the drive or of the folder list's row:
  kChooseDrive,  // picked from the drive selector's open list
  kStepToDrive,  // stepped to with the keys while the list is closed
  kOpenFolderByDoubleClick,
  kOpenFolderByEnter,
};

}  // namespace tarnwick
