#include "app/form_logic.h"

#include "app/error_guard.h"
#include "app/startup.h"
#include "app/version.h"
#include "platform/current_folder.h"
#include "platform/path_text.h"

namespace tarnwick {

std::string StartFolder() {
  std::string why;
  if (auto folder = CurrentFolder(&why)) return std::move(*folder);
  // Removed under us: the root ("/", or the current drive's root on Windows) is always there.
  const std::string root(1, kPreferredSeparator);
  ChangeCurrentFolder(root, &why);
  return CurrentFolder(&why).value_or(root);
}

FormLogic::FormLogic(const Services& services) : services_(services), state_(StartFolder()) {}

bool FormLogic::Run(const Handler& handler) {
  if (busy_) return false;
  busy_ = true;
  const bool done =
      RunGuarded(services_.message_boxes, kApplicationTitle, [&] { handler(state_, services_); });
  busy_ = false;
  return done;
}

bool FormLogic::Start() {
  const bool done = Run(FormCreate);
  start_ = {done, state_.SourceText(), state_.TargetText()};
  return done;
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

bool FormLogic::TakeDeferredClose() {
  const bool deferred = close_deferred_;
  close_deferred_ = false;
  return deferred;
}

}  // namespace tarnwick
