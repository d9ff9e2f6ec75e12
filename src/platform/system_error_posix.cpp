#include <cerrno>
#include <cstring>

#include "platform/system_error.h"

namespace tarnwick {

std::string SystemErrorText(int code) {
  char buffer[256];
  // The GNU strerror_r, which may return a static text instead of filling the buffer.
  return ::strerror_r(code, buffer, sizeof buffer);
}

int LastSystemError() { return errno; }

}  // namespace tarnwick
