#include "state/main_window_state.h"

#include "platform/current_folder.h"

namespace tarnwick {

namespace {

constexpr std::size_t kLongTargetCharacters = 20;

std::string CurrentFolderOrThrow() {
  std::string why;
  auto folder = CurrentFolder(&why);
  if (!folder) throw InputOutputError("Cannot read the current folder: " + why);
  return std::move(*folder);
}

}  // namespace

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) {
    if (c == '\0') break;
    // Continuation bytes of a UTF-8 sequence belong to the character before them.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

MainWindowState::MainWindowState(std::string current_folder)
    : target_text_(current_folder), chooser_folder_(std::move(current_folder)) {}

bool MainWindowState::AutoDeleteIsOn() const {
  return auto_delete_caption_ == caption::kAutoDeleteOn;
}

void MainWindowState::ShrinkTargetFontIfLong() {
  if (CharacterCount(target_text_) > kLongTargetCharacters) target_font_size_ = kTargetFontShrunk;
}

void MainWindowState::MoveChooserFolder(const std::string& folder) {
  if (folder.empty() || folder == chooser_folder_) return;
  if (std::string why; !ChangeCurrentFolder(folder, &why)) {
    throw InputOutputError("Cannot open the folder " + folder + ": " + why);
  }
  chooser_folder_ = CurrentFolderOrThrow();
  target_text_ = chooser_folder_;
}

void MainWindowState::RepaintTargetNow() {
  if (view_ != nullptr) view_->RepaintTargetNow();
}

}  // namespace tarnwick
