// The one way the logic reports an error that stops an action: an exception of this family,
// whose message is what the standard error box shows, and whose reason, where there is one,
// says why in the system's words for a log. Outcomes a command reports itself (a copy that
// failed) go to the message boxes instead, and are no error.
#pragma once

#include <stdexcept>
#include <string>

namespace tarnwick {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message, std::string reason = {})
      : std::runtime_error(message), reason_(std::move(reason)) {}
  // Empty when the message says all there is.
  const std::string& Reason() const noexcept { return reason_; }

 private:
  std::string reason_;
};

// A folder, its volume or the program's own file cannot be reached.
class InputOutputError : public Error {
 public:
  using Error::Error;
};

}  // namespace tarnwick
