// A request from outside to stop the program (SIGTERM: kill, systemctl stop, the end of a
// session) taken by the window: between actions it reaches the event loop as Requested(), and
// the window saves what a close saves before the program ends as the signal ends it. While an
// action runs the signal does what it does without a window, so that a copy's own rules for
// being stopped hold. A program started to ignore SIGTERM goes on ignoring it.
#pragma once

#include <signal.h>

#include <QObject>
#include <QSocketNotifier>

#include "app/form_logic.h"

namespace tarnwick {

class StopRequests final : public QObject, public ActionWatcher {
  Q_OBJECT

 public:
  explicit StopRequests(QObject* parent = nullptr);
  ~StopRequests() override;
  StopRequests(const StopRequests&) = delete;
  StopRequests& operator=(const StopRequests&) = delete;

  void ActionRunning(bool running) override;

  // Ends the program as SIGTERM would have without the window.
  [[noreturn]] void EndAsTheSignalWould();

 signals:
  void Requested();

 private:
  void Take();
  void LetGo();

  int pipe_[2] = {-1, -1};
  QSocketNotifier* notifier_ = nullptr;
  bool ignored_ = false;  // the program was started to ignore SIGTERM
  bool taken_ = false;
  struct sigaction others_ {};  // what SIGTERM does while the window does not take it
};

}  // namespace tarnwick
