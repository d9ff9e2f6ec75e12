#include "app/unattended.h"

#include <optional>

#include "app/form_logic.h"
#include "app/startup.h"
#include "commands/copy_command.h"
#include "settings/settings_file.h"

namespace tarnwick {

namespace {

const char* KindOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kInformation:
      return "Information";
    case MessageIcon::kWarning:
      return "Warning";
    case MessageIcon::kError:
      return "Error";
    case MessageIcon::kQuestion:
      return "Question";
  }
  return "Message";
}

// Nobody to ask for a file or to show a page to.
class NoDesktop final : public OpenFileDialog, public UrlOpener {
 public:
  std::optional<std::string> ChooseFile(const OpenFileRequest&) override { return std::nullopt; }
  void OpenUrl(const std::string&) override {}
};

}  // namespace

void StreamMessageBoxes::Show(const Message& message) {
  stream_ << "tarnwick: " << settings_.Open().Path() << ": " << KindOf(message.icon) << ": "
          << message.text;
  // In a log, "not found" must say what was not found.
  if (message.text == copy_message::kFileNotFound && state_ != nullptr) {
    stream_ << ": " << state_->SourceText();
  }
  if (!message.reason.empty()) stream_ << " (" << message.reason << ")";
  stream_ << std::endl;
}

bool StreamMessageBoxes::Ask(const Message& message) {
  Show(message);
  return false;
}

bool AutoExecuteStored(const SettingsStore& settings) {
  return settings.Open().ReadSettingFlag(setting::kExecution, setting::kImmediate, false);
}

int StartupExitStatus(const MainWindowState& state, const SettingsStore& settings) {
  try {
    const bool not_completed = AutoExecuteStored(settings) && !state.CopyDone();
    return not_completed ? kExitNotCompleted : kExitCompleted;
  } catch (const SettingsReadError&) {
    return kExitNotCompleted;  // nor could the start-up read the job
  }
}

int RunWithoutWindow(const ProgramServices& program, std::ostream& errors) {
  bool auto_execute = false;
  try {
    auto_execute = AutoExecuteStored(program.Settings());
  } catch (const SettingsReadError& error) {
    // Not "switch Auto Execute on": the job's file is there, but is no settings file.
    errors << "tarnwick: " << program.Settings().Open().Path() << ": Error: " << error.what()
           << std::endl;
    return kExitNotCompleted;
  }
  if (!auto_execute) {
    errors << "tarnwick: no display to show the window on; start it from a desktop session, or "
              "switch Auto Execute on in "
           << program.Settings().Open().Path() << " for scheduled runs without a display"
           << std::endl;
    return kExitNeedsDisplay;
  }
  StreamMessageBoxes boxes(errors, program.Settings());
  NoDesktop desktop;
  const FixedDriveList drives({});
  FormLogic form(program.For({.message_boxes = boxes,
                              .open_file_dialog = desktop,
                              .url_opener = desktop,
                              .drives = drives}));
  boxes.NameSourceFrom(form.State());
  form.Start({kWindowWidth, kAsBuiltWindowHeight});
  return form.ExitStatus(kExitCompleted);
}

}  // namespace tarnwick
