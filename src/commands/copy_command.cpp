#include "commands/copy_command.h"

#include <optional>

#include "copy/auto_name.h"
#include "copy/byte_copy.h"
#include "platform/path_text.h"
#include "platform/source_file.h"
#include "settings/settings_file.h"

namespace tarnwick {

namespace {

void Warn(const Services& services, const std::string& text) {
  services.message_boxes.Show({MessageIcon::kWarning, copy_message::kWarningCaption, text});
}

}  // namespace

void Button1Click(MainWindowState& state, const Services& services) {
  CopyCommand(state, services);
}

bool CopyCommand(MainWindowState& state, const Services& services) {
  std::optional<AutoName> auto_name;
  {
    const SettingsFile settings = services.settings.Open();
    if (settings.ReadSettingFlag(setting::kName, setting::kAuto, false)) {
      // Date first, then time, each from its own reading of the clock.
      const std::string date = DatePart(services.clock.Now(), services.locale);
      const std::string time = TimePart(services.clock.Now(), services.locale);
      auto_name = AutoName{date, time};
    }
    state.SetTargetText(ComposeDestinationPath(state.TargetText(), state.SourceText(), auto_name));
    state.ShrinkTargetFontIfLong();
    if (services.target_painter != nullptr) services.target_painter->PaintTargetNow();
  }
  // The target text goes back to its folder whatever the copy did.
  struct BackToFolder {
    MainWindowState& state;
    ~BackToFolder() { state.SetTargetText(FolderPart(state.TargetText())); }
  } back_to_folder{state};
  return CopySourceToTarget(state, services, state.SourceText(), state.TargetText());
}

bool CopySourceToTarget(MainWindowState& state, const Services& services, const std::string& source,
                        const std::string& destination) {
  const bool move = state.AutoDelete() == OptionState::kOn;
  const ByteCopyOutcome copy = CopyFileBytes(
      source, destination,
      {.for_move = move, .write_block = services.write_block, .progress = services.copy_progress});
  const CopyResult result = copy.result;
  if (result == CopyResult::kSourceMissing) {
    services.message_boxes.Show({MessageIcon::kInformation, copy_message::kInformationCaption,
                                 copy_message::kFileNotFound});
    return false;
  }
  if (result == CopyResult::kCancelled) return false;  // the user asked for it: nothing to say
  if (result == CopyResult::kFailed) {
    Warn(services, source + copy_message::kCouldNotBeCopied);
    return false;
  }
  state.SetCopyDone(true);
  if (move) {
    state.SetCopyEnabled(false);
    // Only the file that was copied, as it was copied: a version saved under the source's name
    // during the copy, or an edit made to it meanwhile, exists nowhere else.
    if (!RemoveFileIfUnchanged(source, *copy.source)) {
      Warn(services, source + copy_message::kCouldNotBeDeleted);
    }
  }
  return true;
}

}  // namespace tarnwick
