// The window's logic as every front-end drives it: one state record, one bundle of services,
// and each handler run to completion through the error guard, one at a time. A front-end only
// draws the state and turns the user's actions into Run(...) calls.
#pragma once

#include <functional>
#include <string>

#include "app/startup.h"
#include "commands/services.h"
#include "state/main_window_state.h"

namespace tarnwick {

using Handler = std::function<void(MainWindowState&, const Services&)>;

class FormLogic {
 public:
  // The chooser starts at the process's current folder (the root when that has gone).
  explicit FormLogic(const Services& services);

  MainWindowState& State() { return state_; }
  const MainWindowState& State() const { return state_; }
  const Services& GetServices() const { return services_; }

  // Runs FormCreate through the error guard; how it ended decides what the close saves.
  bool Start();

  // Runs `handler` through the error guard. A handler that arrives while another one runs
  // (from the event loop of a message box or of a long copy's progress) is dropped: every
  // action runs to completion before the next begins. False when it was dropped or raised.
  bool Run(const Handler& handler);
  bool Busy() const { return busy_; }

  enum class CloseAnswer { kClose, kStayOpen, kLater };
  // The user asks to close the window. While a handler runs the request waits (kLater) and
  // TakeDeferredClose() says so once the handler is done; otherwise the source and target are
  // saved (after a failed start-up only what changed since), and when that fails the user is
  // asked whether to close without them.
  CloseAnswer CloseRequested();
  bool TakeDeferredClose();

 private:
  const Services& services_;
  MainWindowState state_;
  StartOutcome start_;
  bool busy_ = false;
  bool close_deferred_ = false;
};

// The process's current folder; one that no longer exists gives way to the root.
std::string StartFolder();

}  // namespace tarnwick
