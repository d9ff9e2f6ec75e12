#include "app/form_logic.h"

#include <algorithm>

#include "app/error_guard.h"
#include "app/startup.h"
#include "app/unattended.h"
#include "chooser/chooser_folder.h"
#include "version.h"

namespace tarnwick {

namespace {

Services WithPainter(const Services& services, TargetPainter* painter) {
  Services with = services;
  if (painter != nullptr) with.target_painter = painter;
  return with;
}

}  // namespace

FormLogic::FormLogic(const Services& services, TargetPainter* painter)
    : services_(WithPainter(services, painter)), state_(StartFolder()) {}

bool FormLogic::Run(const Handler& handler) {
  if (busy_) return false;
  busy_ = true;
  const bool done =
      RunGuarded(services_.message_boxes, kApplicationTitle, [&] { handler(state_, services_); });
  busy_ = false;
  return done;
}

AfterAction FormLogic::RunAndView(layout::Size window_size, const Handler& handler) {
  if (busy_) return {};
  // The state holds the size the window has now, which the user may have dragged it to, so a
  // handler's new size takes effect even when it equals the last one set.
  state_.SetWindowWidth(window_size.width);
  state_.SetWindowHeight(window_size.height);
  Run(handler);
  AfterAction after;
  after.ran = true;
  after.view = ViewOf(state_);
  if (after.view.window_size != window_size) after.resize_to = after.view.window_size;
  after.close = close_deferred_;
  close_deferred_ = false;
  return after;
}

AfterAction FormLogic::Start(layout::Size window_size) {
  bool done = false;
  AfterAction after =
      RunAndView(window_size, [&done](MainWindowState& state, const Services& services) {
        FormCreate(state, services);
        done = true;
      });
  start_ = {done, state_.SourceText(), state_.TargetText()};
  startup_status_ = StartupExitStatus(state_, services_.settings);
  return after;
}

AfterAction FormLogic::Run(Action action, layout::Size window_size, const std::string& folder) {
  const ActionHandler handler = HandlerOf(action);
  return RunAndView(window_size,
                    [handler, &folder](MainWindowState& state, const Services& services) {
                      handler(state, services, folder);
                    });
}

FormLogic::CloseAnswer FormLogic::CloseRequested() {
  if (busy_) {
    // A close during a copy waits until the copy has returned.
    close_deferred_ = true;
    return CloseAnswer::kLater;
  }
  busy_ = true;
  const bool may_close = ::tarnwick::CloseRequested(state_, services_, start_);
  busy_ = false;
  return may_close ? CloseAnswer::kClose : CloseAnswer::kStayOpen;
}

int FormLogic::ExitStatus(int event_loop_status) const {
  return std::max(event_loop_status, startup_status_);
}

}  // namespace tarnwick
