// While one of these lives, a drive that is not ready (an empty disc or card drive) makes the
// call fail instead of asking the user to insert a disc: the program reports it itself.
#pragma once

#include <windows.h>

namespace tarnwick {

class QuietDriveErrors {
 public:
  QuietDriveErrors() { ::SetThreadErrorMode(SEM_FAILCRITICALERRORS, &old_mode_); }
  ~QuietDriveErrors() { ::SetThreadErrorMode(old_mode_, nullptr); }
  QuietDriveErrors(const QuietDriveErrors&) = delete;
  QuietDriveErrors& operator=(const QuietDriveErrors&) = delete;

 private:
  DWORD old_mode_ = 0;
};

}  // namespace tarnwick
