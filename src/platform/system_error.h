// The system's own words for what went wrong, for the lines a scheduled run leaves in a log; the
// window's boxes keep the program's own short texts.
#pragma once

#include <stdexcept>
#include <string>

namespace tarnwick {

// The text for an error code (errno on Linux, GetLastError() on Windows), without a line break.
std::string SystemErrorText(int code);

// The code of the calling thread's last failed system call.
int LastSystemError();

// An error whose message is the program's own text and whose reason says why in the system's
// words. The window shows the message; a log gets both.
class ErrorWithReason : public std::runtime_error {
 public:
  ErrorWithReason(const std::string& message, std::string reason)
      : std::runtime_error(message), reason_(std::move(reason)) {}
  const std::string& Reason() const noexcept { return reason_; }

 private:
  std::string reason_;
};

}  // namespace tarnwick
