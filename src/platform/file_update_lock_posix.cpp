// The lock is an flock on the file itself, so nothing is ever left beside it. An update puts a
// new file in place by rename, which leaves a lock on the old one behind: after each lock taken
// the name must still lead to the locked file, or the lock is taken again on the new one.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/file_update_lock.h"

namespace tarnwick {

namespace {

constexpr std::chrono::milliseconds kPause{10};

// A pipe must not hold up the open, nor a terminal become ours.
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// The file to lock, created empty when there is none. -1 with errno set when it cannot be had;
// EAGAIN when it came or went meanwhile and another try may succeed.
int OpenToLock(const std::string& path) {
  const int fd = ::open(path.c_str(), kOpenFlags);
  if (fd >= 0 || errno != ENOENT) return fd;
  const int created = ::open(path.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0666);
  if (created >= 0 || errno != EEXIST) return created;
  // A link to nowhere is not ours to fill in; writing refuses it too.
  struct stat link {};
  errno = (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) ? ENOENT : EAGAIN;
  return -1;
}

bool StillNamedBy(int fd, const std::string& path) {
  struct stat held {};
  struct stat named {};
  return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

Result<FileUpdateLock> FileUpdateLock::Take(const std::string& path,
                                            std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int fd = -1;
  for (;;) {
    if (fd < 0) {
      fd = OpenToLock(path);
      if (fd < 0 && errno != EAGAIN) return SystemError::Last();
    }
    if (fd >= 0) {
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        if (StillNamedBy(fd, path)) break;
        // Replaced while we waited: the lock that counts is the one on the new file.
        ::close(fd);
        fd = -1;
        continue;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) {
        if (errno == ENOLCK || errno == EOPNOTSUPP) break;  // nothing to wait for here
        const SystemError error = SystemError::Last();
        ::close(fd);
        return error;
      }
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      if (fd >= 0) ::close(fd);
      return SystemError::Because(kLockedTooLong);
    }
    std::this_thread::sleep_for(kPause);
  }
  return FileUpdateLock(fd);
}

FileUpdateLock::~FileUpdateLock() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

}  // namespace tarnwick
