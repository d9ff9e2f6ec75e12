// Runs that nobody watches: what a start without a display does, and the exit statuses a
// scheduler reads.
#pragma once

#include <ostream>
#include <string>

#include "app/exit_status.h"
#include "app/program_services.h"
#include "commands/services.h"
#include "platform/event_log.h"
#include "state/main_window_state.h"

namespace tarnwick {

// What a message says of the job, as an event: by what became of the copy where the message
// says (a missing source is an information box, but the job failed), else by the box's kind.
EventType EventTypeOf(const Message& message);

// What a window would show during a run nobody watches, written down instead. Each message box
// is a line on `stream`, "tarnwick: <settings file>: <kind>: <text>", so a scheduler's log says
// which job it was about, and with `events` also an event "<settings file>: <text>" of its type
// in the system's log, where a completed copy is recorded too. Questions are answered No.
class UnattendedLog final : public MessageBoxes, public TargetPainter {
 public:
  UnattendedLog(std::ostream& stream, const SettingsStore& settings, EventLog* events)
      : stream_(stream), settings_(settings), events_(events) {}
  // "File to copy not found" then names the state's source, and a completed copy its source and
  // destination.
  void Watch(const MainWindowState& state) { state_ = &state; }

  void Show(const Message& message) override;
  bool Ask(const Message& message) override;
  // The target label shows where the copy goes.
  void PaintTargetNow() override;

  // A message of the run itself, not of a box.
  void Write(EventType type, const char* kind, const std::string& text);
  // Once the run is over: a completed copy as an information event, "moved" only where the
  // source went.
  void RecordCompletedCopy();

 private:
  std::string SettingsPath() const;

  std::ostream& stream_;
  const SettingsStore& settings_;
  EventLog* events_;
  const MainWindowState* state_ = nullptr;
  std::string destination_;
};

// The start-up sequence without a window, for a start with no display: the same settings, the
// same copy, each message a line on `errors` and, given `events`, an event there. Nothing is
// saved at the end, since nothing was chosen. With Auto Execute off there is nothing to do
// without a window: one line saying so, and kExitNeedsDisplay.
int RunWithoutWindow(const ProgramServices& program, std::ostream& errors,
                     EventLog* events = nullptr);

}  // namespace tarnwick
