#include "app/unattended.h"

#include <optional>

#include "app/form_logic.h"
#include "app/startup.h"
#include "commands/copy_command.h"
#include "platform/journal_stream.h"
#include "settings/settings_file.h"

namespace tarnwick {

namespace {

const char* KindOf(const Message& message) {
  if (message.icon == MessageIcon::kQuestion) return "Question";
  switch (EventTypeOf(message)) {
    case EventType::kError:
      return "Error";
    case EventType::kWarning:
      return "Warning";
    case EventType::kInformation:
      break;
  }
  return "Information";
}

// Nobody to ask for a file or to show a page to.
class NoDesktop final : public OpenFileDialog, public UrlOpener {
 public:
  std::optional<std::string> ChooseFile(const OpenFileRequest&) override { return std::nullopt; }
  void OpenUrl(const std::string&) override {}
};

}  // namespace

EventType EventTypeOf(const Message& message) {
  if (message.event) return *message.event;
  switch (message.icon) {
    case MessageIcon::kError:
      return EventType::kError;
    case MessageIcon::kWarning:
      return EventType::kWarning;
    case MessageIcon::kInformation:
    case MessageIcon::kQuestion:
      break;
  }
  return EventType::kInformation;
}

std::string UnattendedLog::SettingsPath() const { return settings_.Open().Path(); }

void UnattendedLog::Write(EventType type, const char* kind, const std::string& text) {
  const std::string path = SettingsPath();
  stream_ << JournalPriorityPrefix(type) << "tarnwick: " << path << ": " << kind << ": " << text
          << std::endl;
  if (events_ != nullptr) events_->Report(type, path + ": " + text);
}

void UnattendedLog::Show(const Message& message) {
  std::string text = message.text;
  // In a log, "not found" must say what was not found.
  if (message.text == copy_message::kFileNotFound && state_ != nullptr) {
    text += ": " + state_->SourceText();
  }
  if (!message.reason.empty()) text += " (" + message.reason + ")";
  Write(EventTypeOf(message), KindOf(message), text);
}

bool UnattendedLog::Ask(const Message& message) {
  Show(message);
  return false;
}

void UnattendedLog::PaintTargetNow() {
  if (state_ != nullptr) destination_ = state_->TargetText();
}

void UnattendedLog::RecordCompletedCopy() {
  if (events_ == nullptr || state_ == nullptr || !CopyCompleted(state_->LastCopy())) return;
  const bool moved = state_->LastCopy() == CopyOutcome::kMoved;
  events_->Report(EventType::kInformation, SettingsPath() + ": " + state_->SourceText() +
                                               (moved ? " moved to " : " copied to ") +
                                               destination_ + ".");
}

int RunWithoutWindow(const ProgramServices& program, std::ostream& errors, EventLog* events) {
  UnattendedLog log(errors, program.Settings(), events);
  bool auto_execute = false;
  try {
    auto_execute = AutoExecuteStored(program.Settings());
  } catch (const SettingsReadError& error) {
    // Not "switch Auto Execute on": the job's file is there, but is no settings file.
    log.Write(EventType::kError, "Error", error.what());
    return kExitNotCompleted;
  }
  if (!auto_execute) {
    const std::string text =
        "no display to show the window on; start it from a desktop session, or switch Auto "
        "Execute on in " +
        program.Settings().Open().Path() + " for scheduled runs without a display";
    errors << JournalPriorityPrefix(EventType::kError) << "tarnwick: " << text << std::endl;
    if (events != nullptr) events->Report(EventType::kError, text);
    return kExitNeedsDisplay;
  }
  NoDesktop desktop;
  const FixedDriveList drives({});
  FormLogic form(program.For({.message_boxes = log,
                              .open_file_dialog = desktop,
                              .url_opener = desktop,
                              .drives = drives}),
                 &log);
  log.Watch(form.State());
  form.Start({kWindowWidth, kAsBuiltWindowHeight});
  log.RecordCompletedCopy();
  return form.ExitStatus(kExitCompleted);
}

}  // namespace tarnwick
