// The window's working state as one plain record: what the window shows and what the options
// stand at. It changes nothing outside itself; how a window shows it is the view's (view/).
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop.h"
#include "platform/drives.h"
#include "platform/result.h"
#include "state/copy_outcome.h"

namespace tarnwick {

// An option as the window knows it: not yet read from the settings file, or on or off as the
// settings file said when it was last read or written.
enum class OptionState { kAsBuilt, kOn, kOff };

// The stored options, in the order of the options table (view/options.h), which says all else
// about each.
enum class Option { kAutoExecute, kAutoDelete, kAutoName };
inline constexpr std::size_t kOptionCount = 3;

// A drive of the chooser's, with the last folder the chooser showed on it: choosing the drive
// again goes back there, as a drive's current folder does. Its root at first.
struct ChooserDrive {
  Drive drive;
  std::string last_folder;
  friend bool operator==(const ChooserDrive&, const ChooserDrive&) = default;
};

// The subfolders of `folder` as last listed: their names, sorted, without hidden ones. None
// for a folder that could not be listed, and then `error` says why.
struct FolderListing {
  std::string folder;
  std::shared_ptr<const std::vector<std::string>> subfolders;
  std::optional<SystemError> error = std::nullopt;
};

enum class TargetFont { kAsBuilt, kShrunk };

// Outer window sizes, frame and caption included.
inline constexpr int kWindowWidth = 275;
inline constexpr int kAsBuiltWindowHeight = 302;
inline constexpr int kCollapsedWindowHeight = 104;
inline constexpr int kExpandedWindowHeight = 300;

// The target label as built.
inline constexpr int kTargetLabelWidth = 230;
inline constexpr int kTargetLabelHeight = 20;

// The source text as built: the copy button's face until a file is known.
inline constexpr const char* kSourceAsBuilt = "Select File to Copy";

class MainWindowState {
 public:
  // The chooser starts at the given folder (the process's current one), and the target text
  // shows it.
  explicit MainWindowState(std::string chooser_folder);

  const std::string& SourceText() const { return source_text_; }
  void SetSourceText(std::string text) { source_text_ = std::move(text); }

  bool CopyEnabled() const { return copy_enabled_; }
  void SetCopyEnabled(bool enabled) { copy_enabled_ = enabled; }

  const std::string& TargetText() const { return target_text_; }
  void SetTargetText(std::string text) { target_text_ = std::move(text); }

  TargetFont TargetLabelFont() const { return target_font_; }
  void SetTargetLabelFont(TargetFont font) { target_font_ = font; }

  // Each option as last read from or written to the settings file.
  OptionState OptionStateOf(Option option) const {
    return options_[static_cast<std::size_t>(option)];
  }
  void SetOptionState(Option option, OptionState state) {
    options_[static_cast<std::size_t>(option)] = state;
  }
  // Shorthands for those that a behaviour of its own reads.
  OptionState AutoExecute() const { return OptionStateOf(Option::kAutoExecute); }
  void SetAutoExecute(OptionState state) { SetOptionState(Option::kAutoExecute, state); }
  // A copy completed: the Auto Execute button shows so until the option is next switched.
  bool CopyDone() const { return copy_done_; }
  void SetCopyDone(bool done) { copy_done_ = done; }
  // The start-up copied because Auto Execute is on, and the button keeps its caption as built
  // (or shows "DONE") until the option is next switched: the option itself stands on.
  bool AutoExecuteCaptionAsBuilt() const { return auto_execute_caption_as_built_; }
  void SetAutoExecuteCaptionAsBuilt(bool as_built) { auto_execute_caption_as_built_ = as_built; }
  // What became of the last copy, and where it was to go.
  CopyOutcome LastCopy() const { return last_copy_; }
  const std::string& LastDestination() const { return last_destination_; }
  void SetLastCopy(CopyOutcome outcome, std::string destination = {}) {
    last_copy_ = outcome;
    last_destination_ = std::move(destination);
    ++copies_;
  }
  // How many copies have run: a window tells each outcome once, even two alike.
  int CopiesRun() const { return copies_; }
  bool AutoExecuteEnabled() const { return auto_execute_enabled_; }
  void SetAutoExecuteEnabled(bool enabled) { auto_execute_enabled_ = enabled; }

  // Only Auto Delete on turns a copy into a move.
  OptionState AutoDelete() const { return OptionStateOf(Option::kAutoDelete); }
  void SetAutoDelete(OptionState state) { SetOptionState(Option::kAutoDelete, state); }

  OptionState AutoName() const { return OptionStateOf(Option::kAutoName); }
  void SetAutoName(OptionState state) { SetOptionState(Option::kAutoName, state); }

  // The folder the chooser shows (chooser/chooser_folder.h moves it).
  const std::string& ChooserFolder() const { return chooser_folder_; }
  void SetChooserFolder(std::string folder) { chooser_folder_ = std::move(folder); }

  // The chooser's drives, listed when it first comes into view; empty until then.
  const std::vector<ChooserDrive>& Drives() const { return drives_; }
  void SetDrives(std::vector<ChooserDrive> drives) { drives_ = std::move(drives); }
  void SetDriveLabel(std::size_t index, std::string label) {
    if (index < drives_.size()) drives_[index].drive.label = std::move(label);
  }
  void SetLastFolder(std::size_t index, std::string folder) {
    if (index < drives_.size()) drives_[index].last_folder = std::move(folder);
  }

  // The subfolders the chooser's list shows, and the folder whose listing has been asked of
  // its drive and has not come yet (empty when none).
  const FolderListing& Listing() const { return listing_; }
  void SetListing(FolderListing listing) { listing_ = std::move(listing); }
  const std::string& ListingAsked() const { return listing_asked_; }
  void SetListingAsked(std::string folder) { listing_asked_ = std::move(folder); }

  int WindowHeight() const { return window_height_; }
  void SetWindowHeight(int height) { window_height_ = height; }
  int WindowWidth() const { return window_width_; }
  void SetWindowWidth(int width) { window_width_ = width; }

  // OpenDialog1: the title and initial folder start-up gives the open-file dialog.
  const OpenFileRequest& OpenDialog() const { return open_dialog_; }
  OpenFileRequest& OpenDialog() { return open_dialog_; }

  int TargetLabelWidth() const { return target_label_width_; }
  void SetTargetLabelWidth(int width) { target_label_width_ = width; }
  int TargetLabelHeight() const { return target_label_height_; }
  void SetTargetLabelHeight(int height) { target_label_height_ = height; }

  // A target text longer than 20 characters shrinks the label's font for good.
  void ShrinkTargetFontIfLong();

 private:
  std::string source_text_ = kSourceAsBuilt;
  bool copy_enabled_ = true;
  std::string target_text_;
  TargetFont target_font_ = TargetFont::kAsBuilt;
  std::array<OptionState, kOptionCount> options_{};
  bool copy_done_ = false;
  CopyOutcome last_copy_ = CopyOutcome::kNone;
  std::string last_destination_;
  int copies_ = 0;
  bool auto_execute_caption_as_built_ = false;
  bool auto_execute_enabled_ = true;
  std::string chooser_folder_;
  std::vector<ChooserDrive> drives_;
  FolderListing listing_;
  std::string listing_asked_;
  int window_height_ = kAsBuiltWindowHeight;
  int window_width_ = kWindowWidth;
  OpenFileRequest open_dialog_;
  int target_label_width_ = kTargetLabelWidth;
  int target_label_height_ = kTargetLabelHeight;
};

// The characters of a text up to its first NUL, counting a UTF-8 sequence as one.
std::size_t CharacterCount(std::string_view text);

}  // namespace tarnwick
