#include "qt/stop_requests.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tarnwick {

namespace {

// The handler may only do what is safe in a signal handler: one byte down a pipe, which the
// event loop reads.
volatile sig_atomic_t requests_fd = -1;

void NoteRequest(int) {
  const int saved = errno;
  const char byte = 1;
  if (requests_fd >= 0) {
    const ssize_t written = ::write(requests_fd, &byte, 1);  // a full pipe has one already
    (void)written;
  }
  errno = saved;
}

}  // namespace

StopRequests::StopRequests(QObject* parent) : QObject(parent) {
  struct sigaction now {};
  ::sigaction(SIGTERM, nullptr, &now);
  ignored_ = (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == SIG_IGN;
  if (ignored_ || ::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    ignored_ = true;
    return;
  }
  requests_fd = pipe_[1];
  notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    char bytes[16];
    while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
    emit Requested();
  });
  Take();
}

StopRequests::~StopRequests() {
  LetGo();
  requests_fd = -1;
  for (const int fd : pipe_) {
    if (fd >= 0) ::close(fd);
  }
}

void StopRequests::Take() {
  if (ignored_ || taken_) return;
  struct sigaction ours {};
  ours.sa_handler = &NoteRequest;
  ::sigemptyset(&ours.sa_mask);
  ours.sa_flags = SA_RESTART;
  // What is there now goes back while an action runs: a copy may have put its own there.
  ::sigaction(SIGTERM, &ours, &others_);
  taken_ = true;
}

void StopRequests::LetGo() {
  if (!taken_) return;
  ::sigaction(SIGTERM, &others_, nullptr);
  taken_ = false;
}

void StopRequests::ActionRunning(bool running) {
  if (running) {
    LetGo();
  } else {
    Take();
  }
}

void StopRequests::EndAsTheSignalWould() {
  LetGo();
  ::raise(SIGTERM);
  // A handler of someone else's that returned: the default ends it.
  struct sigaction usual {};
  usual.sa_handler = SIG_DFL;
  ::sigemptyset(&usual.sa_mask);
  ::sigaction(SIGTERM, &usual, nullptr);
  ::raise(SIGTERM);
  ::_exit(128 + SIGTERM);
}

}  // namespace tarnwick
