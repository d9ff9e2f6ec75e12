// The window's working state as one plain record: what the window shows and what the options
// stand at. It changes nothing outside itself; how a window shows it is the view's (view/).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/desktop.h"
#include "state/copy_outcome.h"

namespace tarnwick {

// An option as the window knows it: not yet read from the settings file, or on or off as the
// settings file said when it was last read or written.
enum class OptionState { kAsBuilt, kOn, kOff };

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

  OptionState AutoExecute() const { return auto_execute_; }
  void SetAutoExecute(OptionState state) { auto_execute_ = state; }
  // A copy completed: the Auto Execute button shows so until the option is next switched.
  bool CopyDone() const { return copy_done_; }
  void SetCopyDone(bool done) { copy_done_ = done; }
  // The start-up copied because Auto Execute is on, and the button keeps its caption as built
  // (or shows "DONE") until the option is next switched: the option itself stands on.
  bool AutoExecuteCaptionAsBuilt() const { return auto_execute_caption_as_built_; }
  void SetAutoExecuteCaptionAsBuilt(bool as_built) { auto_execute_caption_as_built_ = as_built; }
  // What became of the last copy.
  CopyOutcome LastCopy() const { return last_copy_; }
  void SetLastCopy(CopyOutcome outcome) { last_copy_ = outcome; }
  bool AutoExecuteEnabled() const { return auto_execute_enabled_; }
  void SetAutoExecuteEnabled(bool enabled) { auto_execute_enabled_ = enabled; }

  // Only Auto Delete on turns a copy into a move.
  OptionState AutoDelete() const { return auto_delete_; }
  void SetAutoDelete(OptionState state) { auto_delete_ = state; }

  OptionState AutoName() const { return auto_name_; }
  void SetAutoName(OptionState state) { auto_name_ = state; }

  // The folder the chooser shows (chooser/chooser_folder.h moves it).
  const std::string& ChooserFolder() const { return chooser_folder_; }
  void SetChooserFolder(std::string folder) { chooser_folder_ = std::move(folder); }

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
  OptionState auto_execute_ = OptionState::kAsBuilt;
  bool copy_done_ = false;
  CopyOutcome last_copy_ = CopyOutcome::kNone;
  bool auto_execute_caption_as_built_ = false;
  bool auto_execute_enabled_ = true;
  OptionState auto_delete_ = OptionState::kAsBuilt;
  OptionState auto_name_ = OptionState::kAsBuilt;
  std::string chooser_folder_;
  int window_height_ = kAsBuiltWindowHeight;
  int window_width_ = kWindowWidth;
  OpenFileRequest open_dialog_;
  int target_label_width_ = kTargetLabelWidth;
  int target_label_height_ = kTargetLabelHeight;
};

// The characters of a text up to its first NUL, counting a UTF-8 sequence as one.
std::size_t CharacterCount(std::string_view text);

}  // namespace tarnwick
