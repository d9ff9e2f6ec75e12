/*
 * Runs the form's actions one at a time on a single state and reports to the window what to show
 * afterwards. Start, Run, Resized and Poll pass through RunAndView, which runs handlers under the
 * error guard and builds the view. Folder questions go to background calls through Ask, and their
 * answers come back as handlers when the window calls Poll. The busy flag keeps a second action
 * out while one runs.
 */
#include "app/form_logic.h"

#include <algorithm>

#include "app/error_guard.h"
#include "app/startup.h"
#include "app/unattended.h"
#include "chooser/chooser_folder.h"
#include "commands/selection.h"
#include "version.h"

namespace tarnwick {

namespace {

// Works on a copy, so the caller's services keep their own painter.
Services WithPainter(const Services& services, TargetPainter* painter) {
  Services with = services;
  if (painter != nullptr) with.target_painter = painter;
  return with;
}

bool IsMove(const FolderQuestion& question) {
  return question.purpose == FolderQuestion::Purpose::kOpen ||
         question.purpose == FolderQuestion::Purpose::kDrive;
}

}  // namespace

FormLogic::FormLogic(const Services& services, TargetPainter* painter)
    : services_(WithPainter(services, painter)), state_(StartFolder()) {
  // Handlers reach Ask through this pointer, so the object has to stay at its address while
  // services_ is in use.
  services_.folder_questions = this;
}

void FormLogic::SetBusy(bool busy) {
  busy_ = busy;
  if (watcher_ != nullptr) watcher_->ActionRunning(busy);
}

bool FormLogic::Run(const Handler& handler) {
  if (busy_) return false;
  SetBusy(true);
  // The guard catches what the handler throws, so the busy flag is cleared after a failure too.
  const bool done =
      RunGuarded(services_.message_boxes, kApplicationTitle, [&] { handler(state_, services_); });
  SetBusy(false);
  return done;
}

AfterAction FormLogic::RunAndView(layout::Size window_size, const std::vector<Handler>& handlers) {
  if (busy_) return {.waiting = Waiting()};
  // The state holds the size the window has now, which the user may have dragged it to, so a
  // handler's new size takes effect even when it equals the last one set.
  state_.SetWindowWidth(window_size.width);
  state_.SetWindowHeight(window_size.height);
  // Each handler has its own guard, so one that fails does not stop the next.
  for (const Handler& handler : handlers) Run(handler);
  // Whatever the action left in view of the chooser is listed, or asked for.
  Run(KeepChooserListed);
  AfterAction after;
  after.ran = true;
  after.view = ViewOf(state_);
  if (after.view.window_size != window_size) after.resize_to = after.view.window_size;
  // Hands over a close that was asked for during the action, once.
  after.close = close_deferred_;
  close_deferred_ = false;
  after.waiting = Waiting();
  return after;
}

AfterAction FormLogic::Start(layout::Size window_size) {
  // Stays false when FormCreate throws, because the guard swallows the error. It is stored in
  // start_, which the closing code receives later.
  bool done = false;
  AfterAction after =
      RunAndView(window_size, {[&done](MainWindowState& state, const Services& services) {
                   FormCreate(state, services);
                   done = true;
                 }});
  start_ = {done, state_.SourceText(), state_.TargetText()};
  startup_status_ = StartupExitStatus(state_, services_.settings);
  return after;
}

AfterAction FormLogic::Run(Action action, layout::Size window_size, int item) {
  const ActionHandler handler = HandlerOf(action);
  return RunAndView(window_size,
                    {[handler, item](MainWindowState& state, const Services& services) {
                      handler(state, services, item);
                    }});
}

AfterAction FormLogic::Resized(layout::Size window_size) { return RunAndView(window_size, {}); }

void FormLogic::Ask(const FolderQuestion& question) {
  // The background call holds copies of the question and the answering function, so it does not
  // touch this object from its thread.
  pending_.push_back({question,
                      BackgroundCall<FolderAnswer>([question, answer = services_.answer_folder] {
                        return answer(question);
                      }),
                      std::chrono::steady_clock::now() + services_.drive_time_limit, ++asked_});
  if (IsMove(question)) newest_move_ = asked_;
}

AfterAction FormLogic::Poll(layout::Size window_size) {
  if (busy_) return {.waiting = Waiting()};
  const auto now = std::chrono::steady_clock::now();
  std::vector<Handler> answered;
  // With moves 3 and 5 pending, newest_move_ is 5 and 3 is dropped, while a question 4 that is no
  // move stays. The answers are only collected here and run afterwards, since a handler could call
  // Ask and change pending_ during the loop.
  std::erase_if(pending_, [&](Pending& pending) {
    // A later move makes this one moot, answered or not.
    if (IsMove(pending.question) && pending.serial != newest_move_) return true;
    std::optional<FolderAnswer> answer = pending.call.Take();
    if (!answer && now < pending.deadline) return false;
    // Past the deadline the form gets an answer marked as late that carries the folder asked
    // about.
    if (!answer) answer = FolderAnswer{.in_time = false, .folder = pending.question.folder};
    answered.push_back([question = pending.question, answer = std::move(*answer)](
                           MainWindowState& state, const Services& services) {
      FolderAnswered(state, services, question, answer);
    });
    return true;
  });
  if (answered.empty()) return {.waiting = Waiting()};
  return RunAndView(window_size, answered);
}

FormLogic::CloseAnswer FormLogic::CloseRequested() {
  if (busy_) {
    // A close during a copy waits until the copy has returned.
    close_deferred_ = true;
    return CloseAnswer::kLater;
  }
  SetBusy(true);
  const bool may_close = ::tarnwick::CloseRequested(state_, services_, start_);
  SetBusy(false);
  return may_close ? CloseAnswer::kClose : CloseAnswer::kStayOpen;
}

// Reports a failed save only through its result and shows no error box. While an action runs,
// nothing is saved.
bool FormLogic::SessionEnds() {
  if (busy_) return false;
  SetBusy(true);
  bool saved = true;
  try {
    FormClose(state_, services_, start_);
  } catch (...) {
    saved = false;
  }
  SetBusy(false);
  return saved;
}

int FormLogic::ExitStatus(int event_loop_status) const {
  // The larger status wins: a loop that ended with 0 after a start-up status of 3 gives 3.
  return std::max(event_loop_status, startup_status_);
}

}  // namespace tarnwick
