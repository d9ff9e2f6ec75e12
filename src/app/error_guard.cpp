/*
 * Runs a handler so that no exception leaves it, and turns what was thrown into one error box.
 */
#include "app/error_guard.h"

#include <exception>

#include "platform/error.h"

namespace tarnwick {

std::string StandardErrorText(std::string message) {
  // "Disk full" gains a dot, "Stop!" does not. The cast makes the bytes of non-ASCII letters count
  // as high values, not negative ones.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  return message;
}

bool RunGuarded(MessageBoxes& boxes, const std::string& title,
                const std::function<void()>& handler) {
  std::string message;
  std::string reason;
  try {
    handler();
    return true;
  } catch (const Error& error) {
    message = error.what();
    reason = error.Reason();
  } catch (const std::exception& error) {
    message = error.what();
  } catch (...) {
    message = "Unexpected error";
  }
  boxes.Show({MessageIcon::kError, title, StandardErrorText(std::move(message)), Answer::kYes,
              std::move(reason)});
  return false;
}

}  // namespace tarnwick
