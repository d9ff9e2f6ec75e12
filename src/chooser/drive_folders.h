// The chooser's drives: each remembers the last folder the chooser showed on it, so that
// choosing the drive again goes back there, as a drive's current folder does.
#pragma once

#include <string>
#include <vector>

#include "platform/drives.h"
#include "state/main_window_state.h"

namespace tarnwick {

// The drives as the chooser keeps them, each at its root to begin with. A root is kept without
// a trailing separator (but a whole root's, "/" or "C:\"), so that "/media/usb/" holds the
// "/media/usb" the chooser reports.
std::vector<ChooserDrive> ChooserDrives(std::vector<Drive> drives);

// The index of the chooser's drive that holds `folder`; -1 when none does.
int ChooserDriveOf(const MainWindowState& state, const std::string& folder);

// The chooser now shows its folder: remembered for the drive that holds it.
void NoteChooserFolder(MainWindowState& state);

// Whether a drive picked in the selector moves the chooser. One picked from the open list does,
// even the drive the chooser is on (it goes back to that drive's last folder, and the target
// becomes the whole folder); one stepped to with the keys while the list is closed only when it
// is another drive.
bool DriveChoiceCounts(const MainWindowState& state, int drive, bool stepped);

}  // namespace tarnwick
