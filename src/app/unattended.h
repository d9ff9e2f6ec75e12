// Runs that nobody watches: what a start without a display does, and the exit statuses a
// scheduler reads.
#pragma once

#include <ostream>
#include <string>

#include "app/program_services.h"
#include "commands/services.h"
#include "state/main_window_state.h"

namespace tarnwick {

inline constexpr int kExitCompleted = 0;
inline constexpr int kExitNotCompleted = 1;  // the start-up copy was due and did not complete
inline constexpr int kExitNeedsDisplay = 2;

// Each message box as one line on a stream: "tarnwick: <settings file>: <kind>: <text>", so a
// scheduler's log says which job it was about. Questions are answered No.
class StreamMessageBoxes final : public MessageBoxes {
 public:
  StreamMessageBoxes(std::ostream& stream, const SettingsStore& settings)
      : stream_(stream), settings_(settings) {}
  // "File to copy not found" then names the state's source.
  void NameSourceFrom(const MainWindowState& state) { state_ = &state; }

  void Show(const Message& message) override;
  bool Ask(const Message& message) override;

 private:
  std::ostream& stream_;
  const SettingsStore& settings_;
  const MainWindowState* state_ = nullptr;
};

// Whether the job's settings ask for the copy at start-up.
bool AutoExecuteStored(const SettingsStore& settings);

// Once start-up has run: kExitNotCompleted when the copy was due and did not complete (no
// "DONE": the source was missing, the copy failed or was cancelled, or start-up stopped before
// it), else kExitCompleted.
int StartupExitStatus(const MainWindowState& state, const SettingsStore& settings);

// The start-up sequence without a window, for a start with no display: the same settings, the
// same copy, each message a line on `errors`. Nothing is saved at the end, since nothing was
// chosen. With Auto Execute off there is nothing to do without a window: one line saying so,
// and kExitNeedsDisplay.
int RunWithoutWindow(const ProgramServices& program, std::ostream& errors);

}  // namespace tarnwick
