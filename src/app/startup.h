// The program's entry and exit: filling the window's state from the settings file at start,
// the unattended copy, and saving source and target at close.
#pragma once

#include <string>

#include "commands/services.h"
#include "state/main_window_state.h"

namespace tarnwick {

inline constexpr const char* kDefaultSource = "c:\\some\\file";
inline constexpr const char* kDefaultTarget = "Target";
// A stored source of exactly this text disables copying until a file is chosen.
inline constexpr const char* kDisabledSource = "c:\\some\\file.*";

// Runs while the window is built, before it is shown. An error ends it at the failing step,
// leaving what the earlier steps set.
void FormCreate(MainWindowState& state, const Services& services);

// How the window's start-up ended, and the source and target texts it left.
struct StartOutcome {
  bool completed = true;
  std::string source_text;
  std::string target_text;
};

// Saves the source and target texts; throws SettingsWriteError when it cannot. After a start-up
// that ended early the texts are still the window's own or the stored ones it could not use,
// so only a text changed since then is saved, and the stored job is otherwise left as it is.
void FormClose(MainWindowState& state, const Services& services, const StartOutcome& start = {});

// A close request: saves, and when saving fails shows why and asks whether to close anyway
// (No is the default). True when the window may close.
bool CloseRequested(MainWindowState& state, const Services& services,
                    const StartOutcome& start = {});

}  // namespace tarnwick
