#include "platform/temporary_files_linux.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/replacement_file.h"

namespace tarnwick {

namespace {

constexpr std::size_t kRandomLength = 6;

bool IsTemporaryName(std::string_view name) {
  const std::string_view prefix = kTemporaryPrefix;
  if (name.size() != prefix.size() + kRandomLength || name.substr(0, prefix.size()) != prefix) {
    return false;
  }
  for (const char c : name.substr(prefix.size())) {
    if (!(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z')) {
      return false;
    }
  }
  return true;
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool KeepsNoMarks(int error) { return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS; }

// Where the file system keeps no marks at all (FAT, exFAT, some network file systems), a name,
// an age and no lock are all there is to go by.
bool CarriesOurMark(int fd) {
  return ::fgetxattr(fd, kTemporaryMark, nullptr, 0) >= 0 || KeepsNoMarks(errno);
}

// What a stop request removes: a fixed table, since the handler may neither allocate nor lock.
constexpr int kWatchedSlots = 8;
volatile sig_atomic_t watched_in_use[kWatchedSlots];
char watched_paths[kWatchedSlots][PATH_MAX];
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

void RemoveWatchedAndStop(int signal_number) {
  const int saved = errno;
  for (int slot = 0; slot < kWatchedSlots; ++slot) {
    if (watched_in_use[slot] != 0) ::unlink(watched_paths[slot]);
  }
  // Ends as the signal would have ended it: a scheduler sees the usual status.
  struct sigaction usual {};
  usual.sa_handler = SIG_DFL;
  ::sigemptyset(&usual.sa_mask);
  ::sigaction(signal_number, &usual, nullptr);
  ::raise(signal_number);
  errno = saved;
}

void HandleStopSignalsOnce() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    for (const int signal_number : kStopSignals) {
      struct sigaction current {};
      if (::sigaction(signal_number, nullptr, &current) != 0) continue;
      if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
      struct sigaction ours {};
      ours.sa_handler = &RemoveWatchedAndStop;
      ::sigemptyset(&ours.sa_mask);
      for (const int other : kStopSignals) ::sigaddset(&ours.sa_mask, other);
      ::sigaction(signal_number, &ours, nullptr);
    }
  });
}

}  // namespace

std::string RandomTemporaryName(const std::string& folder) {
  static constexpr char kLetters[] =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  unsigned char noise[kRandomLength];
  if (::getrandom(noise, sizeof noise, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof noise)) {
    // Too early in boot for the kernel's generator: the clock, the process and a counter are
    // enough when a taken name only costs another try.
    static unsigned counter = 0;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long mix = static_cast<unsigned long>(now.tv_nsec) ^
                        (static_cast<unsigned long>(::getpid()) << 16) ^ (++counter * 2654435761u);
    for (unsigned char& byte : noise) {
      byte = static_cast<unsigned char>(mix);
      mix = mix * 6364136223846793005ul + 1442695040888963407ul;
      mix ^= mix >> 29;
    }
  }
  std::string name = folder + kTemporaryPrefix;
  for (const unsigned char byte : noise) name += kLetters[byte % (sizeof kLetters - 1)];
  return name;
}

void MarkTemporary(int fd) {
  const int saved = errno;
  ::fsetxattr(fd, kTemporaryMark, "1", 1, 0);
  errno = saved;
}

void UnmarkTemporary(int fd) {
  const int saved = errno;
  ::fremovexattr(fd, kTemporaryMark);
  errno = saved;
}

Result<NamedTemporary> CreateNamedTemporary(const std::string& folder, mode_t mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = RandomTemporaryName(folder);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return SystemError::Last();
    }
    MarkTemporary(fd);
    // Between the creation and the lock another write may have taken it for a leftover and
    // removed it: then take another name, and leave whatever has that name now alone.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      ::close(fd);
      continue;
    }
    struct stat opened {
    }, named{};
    if (::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0) {
      if (opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
        return NamedTemporary{fd, std::move(path)};
      }
      ::close(fd);
      continue;
    }
    if (errno == ENOENT) {
      ::close(fd);
      continue;
    }
    // Which file the name leads to cannot be told: the one just made is given up, name and all.
    const SystemError error = SystemError::Last();
    ::close(fd);
    ::unlink(path.c_str());
    return error;
  }
  return SystemError{EEXIST};
}

// A write holds an exclusive flock on its named temporary file from creation to commit, so one
// that no process holds, and that was last written before this write began, belongs to a write
// that was killed.
void RemoveLeftovers(const std::string& folder, const timespec& started) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  const int folder_fd = ::dirfd(listing);
  while (const dirent* entry = ::readdir(listing)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    struct stat named {};
    if (::fstatat(folder_fd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(named.st_mode) || !Before(named.st_mtim, started)) {
      continue;
    }
    const int fd =
        ::openat(folder_fd, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat opened {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
        opened.st_dev == named.st_dev && opened.st_ino == named.st_ino && CarriesOurMark(fd)) {
      ::unlinkat(folder_fd, entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(listing);
}

void RemovedOnStop::Watch(const std::string& path) {
  Forget();
  if (path.size() >= PATH_MAX) return;
  HandleStopSignalsOnce();
  for (int slot = 0; slot < kWatchedSlots; ++slot) {
    if (watched_in_use[slot] != 0) continue;
    std::memcpy(watched_paths[slot], path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    watched_in_use[slot] = 1;
    slot_ = slot;
    return;
  }
}

void RemovedOnStop::Forget() {
  if (slot_ < 0) return;
  watched_in_use[slot_] = 0;
  slot_ = -1;
}

}  // namespace tarnwick
