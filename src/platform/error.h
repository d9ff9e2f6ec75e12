// The one way the logic reports an error that stops an action: an exception of this family,
// whose message is what the standard error box shows. Outcomes a command reports itself (a
// copy that failed) go to the message boxes instead, and are no error.
#pragma once

#include <stdexcept>

namespace tarnwick {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A folder, its volume or the program's own file cannot be reached.
class InputOutputError : public Error {
 public:
  using Error::Error;
};

}  // namespace tarnwick
