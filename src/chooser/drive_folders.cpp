#include "chooser/drive_folders.h"

#include "platform/path_text.h"

namespace tarnwick {

std::vector<ChooserDrive> ChooserDrives(std::vector<Drive> drives) {
  std::vector<ChooserDrive> kept;
  kept.reserve(drives.size());
  for (Drive& drive : drives) {
    drive.root = std::string(WithoutTrailingSeparators(drive.root));
    std::string root = drive.root;
    kept.push_back({std::move(drive), std::move(root)});
  }
  return kept;
}

int ChooserDriveOf(const MainWindowState& state, const std::string& folder) {
  std::vector<Drive> drives;
  drives.reserve(state.Drives().size());
  for (const ChooserDrive& drive : state.Drives()) drives.push_back(drive.drive);
  return DriveIndexOf(folder, drives);
}

void NoteChooserFolder(MainWindowState& state) {
  const int drive = ChooserDriveOf(state, state.ChooserFolder());
  if (drive >= 0) state.SetLastFolder(static_cast<std::size_t>(drive), state.ChooserFolder());
}

bool DriveChoiceCounts(const MainWindowState& state, int drive, bool stepped) {
  if (drive < 0 || static_cast<std::size_t>(drive) >= state.Drives().size()) return false;
  return !stepped || drive != ChooserDriveOf(state, state.ChooserFolder());
}

}  // namespace tarnwick
