/*
 * Maps the result of the start-up copy to the process's exit status, reading the stored settings
 * to learn whether a copy was due at all.
 */
#include "app/exit_status.h"

#include "settings/settings_file.h"

namespace tarnwick {

int ExitStatusOf(CopyOutcome outcome) {
  switch (outcome) {
    case CopyOutcome::kCopied:
    case CopyOutcome::kMoved:
      return kExitCompleted;
    case CopyOutcome::kSourceKept:
      return kExitSourceKept;
    case CopyOutcome::kNone:
    case CopyOutcome::kSourceMissing:
    case CopyOutcome::kFailed:
    case CopyOutcome::kUnconfirmed:
    case CopyOutcome::kIncomplete:
    case CopyOutcome::kCancelled:
      // Listed one by one without a default, so a compiler can warn when a new outcome has no
      // status.
      break;
  }
  return kExitNotCompleted;
}

bool AutoExecuteStored(const SettingsStore& settings) {
  // A missing flag counts as off.
  return settings.Open().ReadSettingFlag(setting::kExecution, setting::kImmediate, false);
}

int StartupExitStatus(const MainWindowState& state, const SettingsStore& settings) {
  try {
    return AutoExecuteStored(settings) ? ExitStatusOf(state.LastCopy()) : kExitCompleted;
  } catch (const SettingsReadError&) {
    return kExitNotCompleted;  // nor could the start-up read the job
  }
}

}  // namespace tarnwick
