// The window's logic as every window drives it: one state record, one bundle of services, and
// each action run to completion through the error guard, one at a time. A window turns its
// events into Run(action, ...) calls and applies what comes back. What may wait on a drive is
// asked off the window's thread, each question with a time limit; while any is out the window
// calls Poll now and then, and applies what that brings.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "chooser/folder_questions.h"
#include "commands/actions.h"
#include "commands/services.h"
#include "platform/background_call.h"
#include "state/main_window_state.h"
#include "view/window_layout.h"
#include "view/window_view.h"

namespace tarnwick {

using Handler = std::function<void(MainWindowState&, const Services&)>;

// What a window does once an action has run.
struct AfterAction {
  // False when nothing ran: the action was dropped because another one was still running, or
  // no answer had come.
  bool ran = false;
  WindowView view = {};  // what to show now
  // The size the state asks for, when it is not the size the window had: only a change of the
  // state resizes, so a size the user dragged the window to otherwise stays.
  std::optional<layout::Size> resize_to = {};
  bool close = false;  // a close request waited for the action: close now
  // Questions to drives are out: call Poll until this is false.
  bool waiting = false;
};

// Told when an action starts and when it has ended, for a window that takes requests from
// outside (a stop signal) only between actions.
class ActionWatcher {
 public:
  virtual ~ActionWatcher() = default;
  virtual void ActionRunning(bool running) = 0;
};

class FormLogic : private FolderQuestions {
 public:
  // The chooser starts at the process's current folder (the root when that has gone).
  // `painter`, the window, paints the target label during an action when asked.
  explicit FormLogic(const Services& services, TargetPainter* painter = nullptr);
  FormLogic(const FormLogic&) = delete;
  FormLogic& operator=(const FormLogic&) = delete;

  MainWindowState& State() { return state_; }
  const MainWindowState& State() const { return state_; }
  const Services& GetServices() const { return services_; }
  WindowView View() const { return ViewOf(state_); }

  void SetActionWatcher(ActionWatcher* watcher) { watcher_ = watcher; }

  // Runs FormCreate; how it ended decides what the close saves and the exit status. The window
  // has the outer size `window_size` (at 96 dots per inch) until then.
  AfterAction Start(layout::Size window_size);
  bool StartCompleted() const { return start_.completed; }

  // Runs `action` (`item` for the chooser's) through the error guard. An action that arrives
  // while another one runs (from the event loop of a message box or of a long copy's progress)
  // is dropped: every action runs to completion before the next begins.
  AfterAction Run(Action action, layout::Size window_size, int item = -1);

  // Runs one handler through the error guard; false when it was dropped or raised.
  bool Run(const Handler& handler);
  bool Busy() const { return busy_; }

  // The user dragged the window to `window_size`: the chooser may have come into view.
  AfterAction Resized(layout::Size window_size);

  // Takes the answers that have come, and the questions whose time limit has passed, which are
  // then errors. Nothing runs while an action does.
  AfterAction Poll(layout::Size window_size);
  bool Waiting() const { return !pending_.empty(); }

  enum class CloseAnswer { kClose, kStayOpen, kLater };
  // The user asks to close the window. While a handler runs the request waits (kLater), and
  // the action's AfterAction says to close once it is done; otherwise the source and target are
  // saved (after a failed start-up only what changed since), and when that fails the user is
  // asked whether to close without them.
  CloseAnswer CloseRequested();

  // The session ends (logging off, shutting down, a stop request from outside): the source and
  // target are saved as a close saves them, without a box, since nobody can answer one now.
  // While an action runs nothing is saved: a copy's own rules for being stopped hold. True when
  // they were saved.
  bool SessionEnds();

  // The program's exit status once the window's event loop has ended with `event_loop_status`:
  // the worse of that and how the start-up copy went.
  int ExitStatus(int event_loop_status) const;

 private:
  struct Pending {
    FolderQuestion question;
    BackgroundCall<FolderAnswer> call;
    std::chrono::steady_clock::time_point deadline;
    std::uint64_t serial;
  };

  void Ask(const FolderQuestion& question) override;
  AfterAction RunAndView(layout::Size window_size, const std::vector<Handler>& handlers);
  void SetBusy(bool busy);

  Services services_;
  MainWindowState state_;
  StartOutcome start_;
  int startup_status_ = 0;
  bool busy_ = false;
  bool close_deferred_ = false;
  ActionWatcher* watcher_ = nullptr;
  std::vector<Pending> pending_;
  std::uint64_t asked_ = 0;
  std::uint64_t newest_move_ = 0;  // a move asked later makes an earlier one moot
};

}  // namespace tarnwick
