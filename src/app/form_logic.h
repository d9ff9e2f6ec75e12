// The window's logic as every window drives it: one state record, one bundle of services, and
// each action run to completion through the error guard, one at a time. A window turns its
// events into Run(action, ...) calls and applies what comes back.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/startup.h"
#include "commands/actions.h"
#include "commands/services.h"
#include "state/main_window_state.h"
#include "view/window_layout.h"
#include "view/window_view.h"

namespace tarnwick {

using Handler = std::function<void(MainWindowState&, const Services&)>;

// What a window does once an action has run.
struct AfterAction {
  // False when the action was dropped because another one was still running: nothing changed.
  bool ran = false;
  WindowView view;  // what to show now
  // The size the state asks for, when it is not the size the window had: only a change of the
  // state resizes, so a size the user dragged the window to otherwise stays.
  std::optional<layout::Size> resize_to;
  bool close = false;  // a close request waited for the action: close now
};

class FormLogic {
 public:
  // The chooser starts at the process's current folder (the root when that has gone).
  // `painter`, the window, paints the target label during an action when asked.
  explicit FormLogic(const Services& services, TargetPainter* painter = nullptr);

  MainWindowState& State() { return state_; }
  const MainWindowState& State() const { return state_; }
  const Services& GetServices() const { return services_; }
  WindowView View() const { return ViewOf(state_); }

  // Runs FormCreate; how it ended decides what the close saves and the exit status. The window
  // has the outer size `window_size` (at 96 dots per inch) until then.
  AfterAction Start(layout::Size window_size);
  bool StartCompleted() const { return start_.completed; }

  // Runs `action` (`folder` for the chooser's) through the error guard. An action that arrives
  // while another one runs (from the event loop of a message box or of a long copy's progress)
  // is dropped: every action runs to completion before the next begins.
  AfterAction Run(Action action, layout::Size window_size, const std::string& folder = {});

  // Runs one handler through the error guard; false when it was dropped or raised.
  bool Run(const Handler& handler);
  bool Busy() const { return busy_; }

  enum class CloseAnswer { kClose, kStayOpen, kLater };
  // The user asks to close the window. While a handler runs the request waits (kLater), and
  // the action's AfterAction says to close once it is done; otherwise the source and target are
  // saved (after a failed start-up only what changed since), and when that fails the user is
  // asked whether to close without them.
  CloseAnswer CloseRequested();

  // The program's exit status once the window's event loop has ended with `event_loop_status`:
  // the worse of that and how the start-up copy went.
  int ExitStatus(int event_loop_status) const;

 private:
  AfterAction RunAndView(layout::Size window_size, const Handler& handler);

  Services services_;
  MainWindowState state_;
  StartOutcome start_;
  int startup_status_ = 0;
  bool busy_ = false;
  bool close_deferred_ = false;
};

}  // namespace tarnwick
