#include "state/main_window_state.h"

namespace tarnwick {

namespace {

constexpr std::size_t kLongTargetCharacters = 20;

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

MainWindowState::MainWindowState(std::string chooser_folder)
    : target_text_(chooser_folder), chooser_folder_(std::move(chooser_folder)) {}

void MainWindowState::ShrinkTargetFontIfLong() {
  if (CharacterCount(target_text_) > kLongTargetCharacters) target_font_ = TargetFont::kShrunk;
}

}  // namespace tarnwick
