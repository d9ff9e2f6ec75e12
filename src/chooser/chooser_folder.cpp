#include "chooser/chooser_folder.h"

#include "platform/current_folder.h"
#include "platform/error.h"
#include "platform/path_text.h"

namespace tarnwick {

void MoveChooserFolder(MainWindowState& state, const std::string& folder) {
  if (folder.empty() || folder == state.ChooserFolder()) return;
  std::string why;
  if (!ChangeCurrentFolder(folder, &why)) {
    throw InputOutputError("Cannot open the folder " + folder + ": " + why);
  }
  auto now = CurrentFolder(&why);
  if (!now) throw InputOutputError("Cannot read the current folder: " + why);
  state.SetChooserFolder(*now);
  state.SetTargetText(std::move(*now));
}

std::string StartFolder() {
  std::string why;
  if (auto folder = CurrentFolder(&why)) return std::move(*folder);
  // Removed under us: the root ("/", or the current drive's root on Windows) is always there.
  const std::string root(1, kPreferredSeparator);
  ChangeCurrentFolder(root, &why);
  return CurrentFolder(&why).value_or(root);
}

}  // namespace tarnwick
