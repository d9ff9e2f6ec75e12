// A test's work run in a child process, for what one process cannot show: another user, or a
// program killed halfway. The child is killed and reaped whatever becomes of the test.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tarnwick::testing {

class ChildProcess {
 public:
  // Runs `body` in a child process, which then ends with the code `body` returns.
  explicit ChildProcess(const std::function<int()>& body) {
    if (::pipe(ready_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready_[0]);
      child_ready_fd = ready_[1];
      ::_exit(body());
    }
    ::close(ready_[1]);
  }
  ~ChildProcess() {
    Kill();
    ::close(ready_[0]);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }

  // In the child: tells the parent it got this far, then waits to be killed.
  [[noreturn]] static void ReportReadyAndStop() {
    [[maybe_unused]] const ssize_t told = ::write(child_ready_fd, "r", 1);
    for (;;) ::pause();
  }

  // False when the child ended without reporting.
  bool WaitUntilReady() {
    char told = 0;
    return pid_ > 0 && ::read(ready_[0], &told, 1) == 1;
  }

  // The child's status from waitpid once it has ended.
  int Wait() {
    if (pid_ > 0 && ::waitpid(pid_, &status_, 0) == pid_) pid_ = -1;
    return status_;
  }

  void Signal(int signal_number) {
    if (pid_ > 0) ::kill(pid_, signal_number);
  }

  int Kill() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
    return Wait();
  }

 private:
  static inline int child_ready_fd = -1;
  int ready_[2] = {-1, -1};
  pid_t pid_ = -1;
  int status_ = 0;
};

}  // namespace tarnwick::testing
