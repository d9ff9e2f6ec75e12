#include "chooser/chooser_folder.h"

#include "platform/current_folder.h"
#include "platform/error.h"
#include "platform/path_text.h"

namespace tarnwick {

void MoveChooserFolder(MainWindowState& state, const std::string& folder) {
  if (folder.empty() || folder == state.ChooserFolder()) return;
  if (const Result<void> changed = ChangeCurrentFolder(folder); !changed) {
    throw InputOutputError("Cannot open the folder " + folder + ": " + changed.Error().Text());
  }
  Result<std::string> now = CurrentFolder();
  if (!now) throw InputOutputError("Cannot read the current folder: " + now.Error().Text());
  state.SetChooserFolder(*now);
  state.SetTargetText(std::move(*now));
}

std::string StartFolder() {
  if (Result<std::string> folder = CurrentFolder()) return std::move(*folder);
  // Removed under us: the root ("/", or the current drive's root on Windows) is always there.
  const std::string root(1, kPreferredSeparator);
  if (!ChangeCurrentFolder(root)) return root;
  Result<std::string> now = CurrentFolder();
  return now ? std::move(*now) : root;
}

}  // namespace tarnwick
