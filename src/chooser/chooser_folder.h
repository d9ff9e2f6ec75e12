// The folder the chooser shows is at the same time the process's current folder, against which
// a relative target is resolved: moving one moves the other.
#pragma once

#include <string>

#include "state/main_window_state.h"

namespace tarnwick {

// Points the chooser and the process's current folder at `folder` and shows it as the target.
// An empty text, or the text the chooser shows already, does nothing. Throws InputOutputError,
// changing nothing, when the folder cannot be reached.
void MoveChooserFolder(MainWindowState& state, const std::string& folder);

// The process's current folder, where the chooser starts; one that no longer exists gives way
// to the root.
std::string StartFolder();

}  // namespace tarnwick
