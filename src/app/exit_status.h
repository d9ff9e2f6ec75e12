// The exit statuses a scheduler reads from a run of the program, and the rule that gives them.
#pragma once

#include "settings/settings_store.h"
#include "state/copy_outcome.h"
#include "state/main_window_state.h"

namespace tarnwick {

inline constexpr int kExitCompleted = 0;
inline constexpr int kExitNotCompleted = 1;  // the start-up copy was due and did not complete
inline constexpr int kExitNeedsDisplay = 2;
// An unknown option or a stray argument, as GNU programs report it.
inline constexpr int kExitUsageError = 2;
// A move copied its file, but the source had to stay where it was.
inline constexpr int kExitSourceKept = 3;

// The status of a run whose start-up copy was due and ended in `outcome`.
int ExitStatusOf(CopyOutcome outcome);

// Whether the job's settings ask for the copy at start-up.
bool AutoExecuteStored(const SettingsStore& settings);

// Once start-up has run: kExitCompleted when no copy was due; else what became of the start-up
// copy (kExitNotCompleted also when start-up stopped before it).
int StartupExitStatus(const MainWindowState& state, const SettingsStore& settings);

}  // namespace tarnwick
