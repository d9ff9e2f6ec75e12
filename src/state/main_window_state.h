// The window's working state as one record: what the controls show is what the program knows.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/desktop.h"

namespace tarnwick {

// Raised when a folder or its volume cannot be reached.
class InputOutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Told when the target label must be painted at once, before the current handler returns.
class StateView {
 public:
  virtual ~StateView() = default;
  virtual void RepaintTargetNow() = 0;
};

enum class FontUnit { kPixels, kPoints };

struct FontSize {
  int value;
  FontUnit unit;
  friend bool operator==(const FontSize&, const FontSize&) = default;
};

inline constexpr FontSize kTargetFontAsBuilt{16, FontUnit::kPixels};
inline constexpr FontSize kTargetFontShrunk{10, FontUnit::kPoints};

// Captions the buttons carry.
namespace caption {
inline constexpr const char* kSelectFileToCopy = "Select File to Copy";
inline constexpr const char* kAutoExecute = "Auto Execute";
inline constexpr const char* kAutoExecuteOn = "Auto Execute: On";
inline constexpr const char* kAutoExecuteOff = "Auto Execute: Off";
inline constexpr const char* kDone = "DONE";
inline constexpr const char* kAutoDelete = "Auto Delete";
inline constexpr const char* kAutoDeleteOn = "Auto Delete: On";
inline constexpr const char* kAutoDeleteOff = "Auto Delete: Off";
inline constexpr const char* kAutoName = "Auto Name";
inline constexpr const char* kAutoNameOn = "Auto Name: On";
inline constexpr const char* kAutoNameOff = "Auto Name: Off";
}  // namespace caption

// Outer window sizes: a 4-pixel frame each side and a 19-pixel caption around the client area.
inline constexpr int kWindowWidth = 275;
inline constexpr int kAsBuiltWindowHeight = 302;
inline constexpr int kCollapsedWindowHeight = 104;
inline constexpr int kExpandedWindowHeight = 300;

class MainWindowState {
 public:
  // The chooser starts at the process's current folder, and the target text shows it.
  explicit MainWindowState(std::string current_folder);

  const std::string& SourceText() const { return source_text_; }
  void SetSourceText(std::string text) { source_text_ = std::move(text); }

  bool CopyEnabled() const { return copy_enabled_; }
  void SetCopyEnabled(bool enabled) { copy_enabled_ = enabled; }

  const std::string& TargetText() const { return target_text_; }
  void SetTargetText(std::string text) { target_text_ = std::move(text); }

  FontSize TargetFontSize() const { return target_font_size_; }
  void SetTargetFontSize(FontSize size) { target_font_size_ = size; }

  const std::string& AutoExecuteCaption() const { return auto_execute_caption_; }
  void SetAutoExecuteCaption(std::string text) { auto_execute_caption_ = std::move(text); }

  bool AutoExecuteEnabled() const { return auto_execute_enabled_; }
  void SetAutoExecuteEnabled(bool enabled) { auto_execute_enabled_ = enabled; }

  const std::string& AutoDeleteCaption() const { return auto_delete_caption_; }
  void SetAutoDeleteCaption(std::string text) { auto_delete_caption_ = std::move(text); }

  const std::string& AutoNameCaption() const { return auto_name_caption_; }
  void SetAutoNameCaption(std::string text) { auto_name_caption_ = std::move(text); }

  const std::string& ChooserFolder() const { return chooser_folder_; }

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

  // Only the exact caption "Auto Delete: On" turns a copy into a move.
  bool AutoDeleteIsOn() const;

  // A target text longer than 20 characters shrinks the label's font for good.
  void ShrinkTargetFontIfLong();

  // Points the chooser (and the process's current folder) at a folder and shows it as the
  // target. Throws InputOutputError, changing nothing, when the folder cannot be reached.
  void MoveChooserFolder(const std::string& folder);

  // The view, if any, paints the target label now. Without a view this does nothing.
  void SetView(StateView* view) { view_ = view; }
  void RepaintTargetNow();

 private:
  std::string source_text_ = caption::kSelectFileToCopy;
  bool copy_enabled_ = true;
  std::string target_text_;
  FontSize target_font_size_ = kTargetFontAsBuilt;
  std::string auto_execute_caption_ = caption::kAutoExecute;
  bool auto_execute_enabled_ = true;
  std::string auto_delete_caption_ = caption::kAutoDelete;
  std::string auto_name_caption_ = caption::kAutoName;
  std::string chooser_folder_;
  int window_height_ = kAsBuiltWindowHeight;
  int window_width_ = kWindowWidth;
  OpenFileRequest open_dialog_;
  int target_label_width_ = 230;
  int target_label_height_ = 20;
  StateView* view_ = nullptr;
};

// The characters of a text up to its first NUL, counting a UTF-8 sequence as one.
std::size_t CharacterCount(std::string_view text);

}  // namespace tarnwick
