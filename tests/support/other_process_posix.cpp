/*
 * Forks a child that runs the job, with one pipe for its ready byte and one for the go byte. Each
 * side closes the ends it does not use, since a write end left open there would keep a read from
 * seeing end of file.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/other_process.h"

namespace tarnwick::testing {

struct OtherProcess::Native {
  pid_t pid = -1;
  int ready = -1;         // read end: the child tells it is ready
  int go = -1;            // write end: the child may go on
  // As a wait status this is exit code 255, which Wait gives when a pipe or the fork failed.
  int status = 255 << 8;  // as if it had failed, until it ends
};

OtherProcess::OtherProcess(const OtherProcessJob& job) : native_(std::make_unique<Native>()) {
  int ready[2];
  int go[2];
  if (::pipe(ready) != 0) return;
  if (::pipe(go) != 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    return;
  }
  native_->pid = ::fork();
  if (native_->pid == 0) {
    ::close(ready[0]);
    ::close(go[1]);
    const int status = RunOtherProcessJob(
        job, [&] { [[maybe_unused]] const ssize_t told = ::write(ready[1], "r", 1); },
        [&] {
          char told = 0;
          return ::read(go[0], &told, 1) == 1;
        });
    ::_exit(status);
  }
  ::close(ready[1]);
  ::close(go[0]);
  native_->ready = ready[0];
  native_->go = go[1];
}

OtherProcess::~OtherProcess() {
  // Killed before the pipes close: a child waiting in `go` would otherwise see end of file and end
  // by itself with 2.
  Kill();
  if (native_->ready >= 0) ::close(native_->ready);
  if (native_->go >= 0) ::close(native_->go);
}

bool OtherProcess::WaitUntilReady() {
  char told = 0;
  return native_->pid > 0 && ::read(native_->ready, &told, 1) == 1;
}

void OtherProcess::Go() { [[maybe_unused]] const ssize_t told = ::write(native_->go, "g", 1); }

int OtherProcess::Wait() {
  if (native_->pid > 0 && ::waitpid(native_->pid, &native_->status, 0) == native_->pid) {
    // A reaped pid may be reused, so it is dropped, and later calls use the kept status. Exit code
    // 2 gives 2; SIGKILL (9) gives 128 + 9 = 137.
    native_->pid = -1;
  }
  const int status = native_->status;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool OtherProcess::Kill() {
  // Needed before the kill: a pid of -1 would signal every process this one may signal.
  if (native_->pid <= 0) return false;
  ::kill(native_->pid, SIGKILL);
  Wait();
  // A child that had already ended keeps its own status, so the answer is then false.
  return WIFSIGNALED(native_->status) && WTERMSIG(native_->status) == SIGKILL;
}

}  // namespace tarnwick::testing
