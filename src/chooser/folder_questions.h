// What the chooser asks of a drive: a folder's subfolders, whether a folder can be opened, a
// drive's name. A drive may take its time to answer (a disk spinning up) or never answer (a lost
// network drive, a stopped FUSE server), so the window asks off its own thread, each question
// with a time limit (app/form_logic.h); where nobody waits on a window they are answered at once.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/result.h"
#include "state/main_window_state.h"

namespace tarnwick {

// How long a drive is given to answer before it counts as not ready.
inline constexpr std::chrono::milliseconds kDriveAnswerTimeLimit{5000};

struct FolderQuestion {
  enum class Purpose {
    kList,   // the chooser folder's subfolders, for its list
    kOpen,   // a folder of the list to move the chooser to
    kDrive,  // a drive picked: the chooser goes to its last folder, or its root when that has gone
    kLabel,  // a drive's name
  };
  Purpose purpose = Purpose::kList;
  std::string folder = {};         // kDrive: the drive's last folder; kLabel: its root
  int drive = -1;                  // kDrive and kLabel: which drive
  std::string root = {};           // kDrive: the drive's root
  LabelAsker ask_label = nullptr;  // kLabel
};

struct FolderAnswer {
  bool in_time = true;  // false: no answer came within the time limit, the rest is empty
  // The folder that answered: the one asked, or for a drive whose last folder has gone its root.
  std::string folder = {};
  std::vector<std::string> subfolders = {};         // sorted, without hidden ones
  std::optional<SystemError> error = std::nullopt;  // why it cannot be opened; none when it can
  // Why its subfolders could not be listed although it is there to stand in (one that may be
  // entered but not read, a listing that broke off on a damaged disk); none when they were.
  std::optional<SystemError> listing_error = std::nullopt;
  std::string label = {};  // kLabel
};

// Asks the file system. May wait as long as the drive does; throws nothing.
FolderAnswer AnswerOf(const FolderQuestion& question);
using FolderAnswerer = FolderAnswer (*)(const FolderQuestion& question);

// What the chooser's list holds of `folder` from an answer that came in time: its subfolders,
// or why there are none.
FolderListing ListingOf(std::string folder, const FolderAnswer& answer);

// Why a folder whose drive gave no answer in time cannot be opened.
SystemError NoAnswerError(std::chrono::milliseconds limit);

// Asks questions off the window's thread; each answer comes back through FolderAnswered
// (commands/selection.h), as not in time when the drive took longer than its time limit.
class FolderQuestions {
 public:
  virtual ~FolderQuestions() = default;
  virtual void Ask(const FolderQuestion& question) = 0;
};

// Ignoring letter case first, then by letter case, so that the order never depends on the
// order the file system handed the names out.
void SortFolderNames(std::vector<std::string>& names);

}  // namespace tarnwick
