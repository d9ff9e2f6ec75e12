// The system's own words for what went wrong, for the lines a scheduled run leaves in a log; the
// window's boxes keep the program's own short texts.
#pragma once

#include <string>

namespace tarnwick {

// The text for an error code (errno on Linux, GetLastError() on Windows), without a line break.
std::string SystemErrorText(int code);

// The code of the calling thread's last failed system call.
int LastSystemError();

}  // namespace tarnwick
