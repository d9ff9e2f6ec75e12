#include "commands/copy_command.h"

#include <optional>

#include "copy/auto_name.h"
#include "copy/byte_copy.h"
#include "platform/event_log.h"
#include "platform/path_text.h"
#include "platform/source_file.h"
#include "platform/user_config.h"
#include "settings/settings_file.h"

namespace tarnwick {

namespace {

// How many " (n)" names a move tries before it gives up.
constexpr int kMostNumberedNames = 10000;

// What the event log and a scheduled run's log make of an outcome.
EventType EventOf(CopyOutcome outcome) {
  switch (outcome) {
    case CopyOutcome::kSourceKept:
      return EventType::kWarning;
    case CopyOutcome::kFailed:
    case CopyOutcome::kSourceMissing:
    case CopyOutcome::kUnconfirmed:
    case CopyOutcome::kIncomplete:
      return EventType::kError;
    default:
      return EventType::kInformation;
  }
}

void Warn(const Services& services, CopyOutcome outcome, const std::string& text,
          const std::optional<SystemError>& reason) {
  services.message_boxes.Show({MessageIcon::kWarning, copy_message::kWarningCaption, text,
                               Answer::kYes, reason ? reason->Text() : std::string(),
                               EventOf(outcome)});
}

// Why a completed move's source stays, or nothing when it was deleted.
std::optional<SystemError> RemoveMovedSource(const std::string& source,
                                             const ByteCopyOutcome& copy) {
  if (copy.keep_source) return copy.keep_source;
  // Only the file that was copied, as it was copied: a version saved under the source's name
  // during the copy, or an edit made to it meanwhile, exists nowhere else.
  const RemoveOutcome removed = RemoveFileIfUnchanged(source, *copy.source);
  switch (removed.result) {
    case RemoveOutcome::Result::kRemoved:
      return std::nullopt;
    case RemoveOutcome::Result::kChanged:
      return SystemError::Because("it changed during the copy");
    case RemoveOutcome::Result::kNotGone:
      return SystemError::Because("it was still there after its deletion");
    case RemoveOutcome::Result::kFailed:
      break;
  }
  return removed.error;
}

// Tells the user what became of a copy and, for a move, deletes the source.
CopyOutcome Report(MainWindowState& state, const Services& services, const std::string& source,
                   const ByteCopyOutcome& copy, bool move) {
  switch (copy.result) {
    case CopyResult::kSourceMissing:
      services.message_boxes.Show({MessageIcon::kInformation,
                                   copy_message::kInformationCaption,
                                   copy_message::kFileNotFound,
                                   Answer::kYes,
                                   {},
                                   EventOf(CopyOutcome::kSourceMissing)});
      return CopyOutcome::kSourceMissing;
    case CopyResult::kCancelled:
      return CopyOutcome::kCancelled;  // the user asked for it
    case CopyResult::kFailed:
      Warn(services, CopyOutcome::kFailed, source + copy_message::kCouldNotBeCopied, copy.reason);
      return CopyOutcome::kFailed;
    case CopyResult::kIncomplete:
      // Not "could not be copied." alone: the earlier file is not as it was.
      Warn(services, CopyOutcome::kIncomplete, source + copy_message::kIncomplete, copy.reason);
      return CopyOutcome::kIncomplete;
    case CopyResult::kUnconfirmed:
      // Not "could not be copied": the earlier file is gone. Nor done: a move keeps its source.
      Warn(services, CopyOutcome::kUnconfirmed, source + copy_message::kNotConfirmed, copy.reason);
      return CopyOutcome::kUnconfirmed;
    case CopyResult::kCompleted:
      break;
  }
  state.SetCopyDone(true);
  if (!move) return CopyOutcome::kCopied;
  state.SetCopyEnabled(false);
  if (const auto kept = RemoveMovedSource(source, copy)) {
    Warn(services, CopyOutcome::kSourceKept, source + copy_message::kCouldNotBeDeleted, *kept);
    return CopyOutcome::kSourceKept;
  }
  return CopyOutcome::kMoved;
}

bool Reported(MainWindowState& state, CopyOutcome outcome, std::string destination) {
  state.SetLastCopy(outcome, std::move(destination));
  return CopyCompleted(outcome);
}

// The destination in the target label, painted at once: it shows while the copy runs.
void ShowDestination(MainWindowState& state, const Services& services, std::string destination) {
  state.SetTargetText(std::move(destination));
  state.ShrinkTargetFontIfLong();
  if (services.target_painter != nullptr) services.target_painter->PaintTargetNow();
}

ByteCopyOptions OptionsFor(const Services& services, bool move) {
  return {
      .for_move = move, .write_block = services.write_block, .progress = services.copy_progress};
}

// A move never replaces a file named after the date and time: two jobs moving into one folder
// in the same second would otherwise leave one file of two, the other's source already gone.
// It takes the first free name of "<name> (2).<ext>", "<name> (3).<ext>", ... instead, and the
// next one should another program take the name during the copy.
bool MoveUnderFreeName(MainWindowState& state, const Services& services, const std::string& target,
                       AutoName name) {
  const std::string source = state.SourceText();
  ByteCopyOptions options = OptionsFor(services, true);
  options.existing = ExistingFile::kKeep;
  for (;; ++name.number) {
    const std::string destination = ComposeDestinationPath(target, source, name);
    if (AnythingAt(destination) && name.number < kMostNumberedNames) continue;
    if (destination != state.TargetText()) ShowDestination(state, services, destination);
    const ByteCopyOutcome copy = CopyFileBytes(source, destination, options);
    if (copy.name_taken && name.number < kMostNumberedNames) continue;
    return Reported(state, Report(state, services, source, copy, true), destination);
  }
}

}  // namespace

void Button1Click(MainWindowState& state, const Services& services) {
  CopyCommand(state, services);
}

bool CopyCommand(MainWindowState& state, const Services& services) {
  std::optional<AutoName> auto_name;
  const std::string target = state.TargetText();
  {
    const SettingsFile settings = services.settings.Open();
    if (settings.ReadSettingFlag(setting::kName, setting::kAuto, false)) {
      // Date first, then time, each from its own reading of the clock.
      const std::string date = DatePart(services.clock.Now(), services.locale);
      const std::string time = TimePart(services.clock.Now(), services.locale);
      auto_name = AutoName{date, time};
    }
    ShowDestination(state, services, ComposeDestinationPath(target, state.SourceText(), auto_name));
  }
  // The target text goes back to its folder whatever the copy did.
  struct BackToFolder {
    MainWindowState& state;
    ~BackToFolder() { state.SetTargetText(FolderPart(state.TargetText())); }
  } back_to_folder{state};
  if (auto_name && state.AutoDelete() == OptionState::kOn) {
    return MoveUnderFreeName(state, services, target, *auto_name);
  }
  return CopySourceToTarget(state, services, state.SourceText(), state.TargetText());
}

bool CopySourceToTarget(MainWindowState& state, const Services& services, const std::string& source,
                        const std::string& destination) {
  const bool move = state.AutoDelete() == OptionState::kOn;
  return Reported(state,
                  Report(state, services, source,
                         CopyFileBytes(source, destination, OptionsFor(services, move)), move),
                  destination);
}

}  // namespace tarnwick
