/*
 * Turns the window's clicks and the folder chooser's events into changes of the main window state.
 * Whatever needs a drive is put as a FolderQuestion through Ask, and the answer is applied by
 * FolderAnswered, the one place that moves the chooser or fills its list. The state's ListingAsked
 * marks the folder whose list is pending, so that KeepChooserListed can be called repeatedly
 * without asking twice.
 */
#include "commands/selection.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "chooser/chooser_folder.h"
#include "chooser/drive_folders.h"
#include "platform/error.h"
#include "view/folder_list.h"
#include "view/window_layout.h"
#include "view/window_view.h"

namespace tarnwick {

namespace {

bool IsWebAddress(const std::string& address) {
  std::string scheme = address.substr(0, address.find(':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return (scheme == "http" || scheme == "https") && address.find("://") == scheme.size();
}

// Without a FolderQuestions the answer is applied before this returns, so the state may already
// have changed for the caller, and FolderAnswered's errors come out of here.
void Ask(MainWindowState& state, const Services& services, const FolderQuestion& question) {
  if (services.folder_questions != nullptr) {
    services.folder_questions->Ask(question);
  } else {
    FolderAnswered(state, services, question, services.answer_folder(question));
  }
}

[[noreturn]] void CannotOpen(const std::string& folder, const SystemError& why) {
  throw InputOutputError("Cannot open the folder " + folder + ": " + why.Text());
}

}  // namespace

void Button2Click(MainWindowState& state, const Services& services) {
  // No chosen file leaves the earlier source text in place.
  if (auto chosen = services.open_file_dialog.ChooseFile(state.OpenDialog())) {
    state.SetSourceText(std::move(*chosen));
  }
  state.SetCopyEnabled(true);
}

void Button3Click(MainWindowState& state, const Services&) {
  state.SetWindowHeight(kExpandedWindowHeight);
}

void DriveComboBox1Change(MainWindowState& state, const Services&) {
  state.SetTargetText(state.ChooserFolder());
}

void DirDblClick(MainWindowState& state, const Services&) {
  state.SetTargetText(state.ChooserFolder());
  state.ShrinkTargetFontIfLong();
}

void Panel2DblClick(MainWindowState& state, const Services&) {
  state.SetWindowHeight(kCollapsedWindowHeight);
}

void Label1DblClick(MainWindowState& state, const Services&) {
  state.SetTargetLabelFont(TargetFont::kShrunk);
}

void URLlabelClick(MainWindowState&, const Services& services) {
  OpenWebAddress(services.url_opener, layout::Named("URLlabel").text);
}

void OpenWebAddress(UrlOpener& opener, const std::string& address) {
  if (IsWebAddress(address)) opener.OpenUrl(address);
}

void ChooseDrive(MainWindowState& state, const Services& services, int drive, bool stepped) {
  // This test has to precede the cast and the indexing below.
  if (!DriveChoiceCounts(state, drive, stepped)) return;
  const ChooserDrive& chosen = state.Drives()[static_cast<std::size_t>(drive)];
  Ask(state, services,
      {.purpose = FolderQuestion::Purpose::kDrive,
       .folder = chosen.last_folder,
       .drive = drive,
       .root = chosen.drive.root});
}

void ActivateFolder(MainWindowState& state, const Services& services, int row,
                    bool by_double_click) {
  // A negative row would turn into a huge index in the cast below.
  if (row < 0) return;
  const std::string folder = ChooserList(state).PathAt(static_cast<std::size_t>(row));
  if (folder.empty()) return;
  // Must come before Ask: an answer given at once moves the chooser, and the target would then
  // become the folder just opened instead of the one shown until now.
  if (by_double_click) DirDblClick(state, services);
  Ask(state, services, {.purpose = FolderQuestion::Purpose::kOpen, .folder = folder});
}

void KeepChooserListed(MainWindowState& state, const Services& services) {
  if (!ChooserInView(state)) return;
  // Drives are fetched only while none are held, so the label questions go out once per filled
  // list. An empty result is tried again on the next call.
  if (state.Drives().empty()) {
    state.SetDrives(ChooserDrives(services.drives.Drives()));
    NoteChooserFolder(state);
    for (std::size_t i = 0; i < state.Drives().size(); ++i) {
      const Drive& drive = state.Drives()[i].drive;
      if (drive.ask_label == nullptr) continue;
      Ask(state, services,
          {.purpose = FolderQuestion::Purpose::kLabel,
           .folder = drive.root,
           .drive = static_cast<int>(i),
           .ask_label = drive.ask_label});
    }
  }
  const std::string folder = state.ChooserFolder();
  // Nothing to ask when the list at hand is this folder's or when its question is still open.
  if (state.Listing().folder == folder || state.ListingAsked() == folder) return;
  // Set before asking, since an immediate answer clears it. Set afterwards, it would stay behind
  // and the folder would count as pending from then on.
  state.SetListingAsked(folder);
  Ask(state, services, {.purpose = FolderQuestion::Purpose::kList, .folder = folder});
}

void FolderAnswered(MainWindowState& state, const Services& services,
                    const FolderQuestion& question, const FolderAnswer& answer) {
  using Purpose = FolderQuestion::Purpose;
  switch (question.purpose) {
    case Purpose::kLabel:
      // A drive that did not answer in time keeps the label it has.
      if (answer.in_time && question.drive >= 0) {
        state.SetDriveLabel(static_cast<std::size_t>(question.drive), answer.label);
      }
      return;
    case Purpose::kList:
      // Cleared even when the answer turns out stale, so the folder can be asked for again if the
      // chooser returns to it. A mark that names another folder belongs to a newer question and
      // stays.
      if (state.ListingAsked() == question.folder) state.SetListingAsked({});
      // The chooser has moved on meanwhile: this list is nobody's any more.
      if (state.ChooserFolder() != question.folder) return;
      // Asked once per folder: a folder that cannot be listed shows its chain and why.
      if (!answer.in_time) {
        const SystemError why = NoAnswerError(services.drive_time_limit);
        // Stored before the throw: KeepChooserListed then finds this folder listed and does not
        // repeat the question on each call.
        state.SetListing({question.folder, nullptr, why});
        CannotOpen(question.folder, why);
      }
      state.SetListing(ListingOf(question.folder, answer));
      return;
    case Purpose::kOpen:
    case Purpose::kDrive:
      // Both failures throw before anything below touches the state. The second names the answer's
      // folder, which for a drive can differ from the one asked for.
      if (!answer.in_time) CannotOpen(question.folder, NoAnswerError(services.drive_time_limit));
      if (answer.error) CannotOpen(answer.folder, *answer.error);
      // A folder that opens but does not list is still one to stand in, and the list says why.
      MoveChooserFolder(state, answer.folder);
      // Filed under the chooser's own text for the folder, the same text KeepChooserListed
      // compares with.
      state.SetListing(ListingOf(state.ChooserFolder(), answer));
      NoteChooserFolder(state);
      // Runs after the move because it copies the chooser's folder into the target. For an opened
      // folder the target was settled earlier, in ActivateFolder.
      if (question.purpose == Purpose::kDrive) DriveComboBox1Change(state, services);
      return;
  }
}

}  // namespace tarnwick
