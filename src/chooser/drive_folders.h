// The drive selector's memory: each drive remembers the last folder the chooser showed on it,
// so choosing the drive again goes back there, as a drive's current folder does.
#pragma once

#include <string>
#include <vector>

#include "platform/drives.h"

namespace tarnwick {

class DriveFolders {
 public:
  explicit DriveFolders(std::vector<Drive> drives);

  const std::vector<Drive>& Drives() const { return drives_; }

  // The chooser now shows `folder`: remembered for the drive that holds it. That drive's
  // index, or -1 when no listed drive holds it.
  int NoteFolder(const std::string& folder);

  // Where the chooser goes when drive `index` is chosen: the last folder shown on it, or its
  // root when it has none yet or that folder has gone since. Empty for an index outside the
  // list.
  std::string FolderFor(int index) const;

 private:
  std::vector<Drive> drives_;
  std::vector<std::string> last_folders_;
};

// How the drive selector names a drive: "root [label]" when it has a name of its own (which
// says which stick or disc it is, where a mount point may be a bare number), else its root.
std::string DriveItemText(const Drive& drive);

// The index of the drive whose root holds `folder`: the innermost one when roots nest
// ("/media/usb" inside "/"); -1 when none does.
int DriveIndexOf(const std::string& folder, const std::vector<Drive>& drives);

}  // namespace tarnwick
