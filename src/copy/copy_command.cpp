#include "copy/copy_command.h"

#include <unistd.h>

#include <optional>

#include "copy/auto_name.h"
#include "platform/path_text.h"
#include "settings/settings_file.h"

namespace tarnwick {

void CopyCommand::Button1Click() {
  std::optional<AutoName> auto_name;
  {
    const SettingsFile settings = SettingsFile::BesideExecutable(platform_.executable);
    if (settings.ReadSettingFlag(setting::kName, setting::kAuto, false)) {
      // Date first, then time, each from its own reading of the clock.
      const std::string date = DatePart(platform_.clock.Now(), platform_.locale);
      const std::string time = TimePart(platform_.clock.Now(), platform_.locale);
      auto_name = AutoName{date, time};
    }
    state_.SetTargetText(
        ComposeDestinationPath(state_.TargetText(), state_.SourceText(), auto_name));
    state_.ShrinkTargetFontIfLong();
    state_.RepaintTargetNow();
  }
  // The target text goes back to its folder whatever the copy did.
  struct BackToFolder {
    MainWindowState& state;
    ~BackToFolder() { state.SetTargetText(FolderPart(state.TargetText())); }
  } back_to_folder{state_};
  CopySourceToTarget(state_.SourceText(), state_.TargetText());
}

bool CopyCommand::CopySourceToTarget(const std::string& source, const std::string& destination) {
  const bool move = state_.AutoDeleteIsOn();
  const CopyResult result = CopyFileBytes(
      source, destination,
      {.for_move = move, .write_block = write_block_, .progress = platform_.copy_progress});
  if (result == CopyResult::kSourceMissing) {
    platform_.message_boxes.Show({MessageIcon::kInformation, copy_message::kInformationCaption,
                                  copy_message::kFileNotFound});
    return false;
  }
  if (result == CopyResult::kFailed) {
    Warn(source + copy_message::kCouldNotBeCopied);
    return false;
  }
  state_.SetAutoExecuteCaption(caption::kDone);
  if (move) {
    state_.SetCopyEnabled(false);
    if (::unlink(source.c_str()) != 0) Warn(source + copy_message::kCouldNotBeDeleted);
  }
  return true;
}

void CopyCommand::Warn(const std::string& text) {
  platform_.message_boxes.Show({MessageIcon::kWarning, copy_message::kWarningCaption, text});
}

}  // namespace tarnwick
