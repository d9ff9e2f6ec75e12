// Loaded with LD_PRELOAD into a program under test: counts the file system calls it makes on the
// test's own folder and makes one of them fail, so a test can fail every call of a copy in turn.
//
//   FAULT_DIR   the folder whose calls count: a path under it, an fd opened from such a path
//               (O_TMPFILE opens of it and opendir handles too), an fd duplicated from one.
//   FAULT_NTH   "K" or "T:K": the Kth counted call of thread T fails (T 0 is the main thread,
//               the others are numbered as they make their first counted call). Calls are
//               counted per thread, as two threads' calls interleave differently from run to run.
//               Unset or 0: nothing fails.
//   FAULT_MODE  "fail" (the default): the call fails with EIO, writes with ENOSPC, fcntl with
//               EINVAL (as a file system that refuses O_DIRECT). "eintr": the call fails with
//               EINTR if it is a read or a write, which the program must retry; others run.
//               "edit": nothing fails; just before the call, the text "EDITED" is written over
//               the start of FAULT_EDIT_FILE, as another client of a share would save into it.
//   FAULT_LOG   a file (outside FAULT_DIR) that gets a line per counted call:
//               "T K name what", and " FAILED errno" on the failed one.
//
// A call that fails does nothing, except close, which closes the fd as Linux does and still
// reports the error. Calls made inside libc (fopen's own open, opendir's fstat) are not seen;
// the program's and libstdc++'s own calls are: `nm -D --undefined-only` lists them.
#undef _FORTIFY_SOURCE

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <type_traits>

namespace {

// Functions with the C library's own names stand in front of it, and each forwards to the real
// one, found through dlsym. A wrapper first asks whether its path or fd belongs to the test
// folder; if so, Decide numbers the call for this thread, logs it and returns 0 or an errno, and
// Failing turns that errno into the usual error result. Opens that succeed enter their fd in a
// shared table, which is how later calls that carry just a number are recognised. The helpers' own
// opens and writes go through syscall(), because the wrapped names would count them or re-enter
// the setup.
constexpr int kMostFds = 4096;
// Names serve the log alone, so snprintf may cut a long one at 159 characters without changing
// which calls count.
constexpr int kNameLength = 160;

// What a call does to the file, which picks its errno in ErrorFor. In "eintr" mode kRead and
// kWrite calls can be interrupted; the other two get a note in the log and run.
enum class Family { kOther, kRead, kWrite, kControl };

// Filled once by ReadSettings and read-only afterwards, so threads read it without a lock. The
// defaults mean no folder, no failure and no log.
struct Settings {
  char dir[4096] = {};
  // Length without trailing slashes. While it is 0 no path matches, so no fd is ever tracked
  // either, and every call passes through uncounted.
  std::size_t dir_length = 0;
  int thread = 0;
  long nth = 0;  // 0: nothing fails
  bool eintr = false;
  const char* edit_file = nullptr;  // in "edit" mode
  // Stays negative when no log is wanted or it could not be opened; Log then does nothing.
  int log_fd = -1;
};

Settings settings;
pthread_once_t settings_once = PTHREAD_ONCE_INIT;
// The next number to give out. It starts at 1 because 0 is kept for the main thread.
std::atomic<int> next_thread{1};
// -1 until the thread makes its first counted call. Decide then gives it a number, which it keeps
// for life.
thread_local int thread_index = -1;
// Counted calls alone raise this, so calls on files elsewhere do not shift the K of a later
// failure.
thread_local long calls_in_thread = 0;

// Indexed by fd number and shared by all threads, since fds belong to the process. As a static
// array it starts out all false. An fd of 4096 or more has no slot and is never counted.
std::atomic<bool> tracked[kMostFds];
// An entry means something only while its flag in `tracked` is true. Track and CopyTracking write
// the name first and set the flag after, so a thread that sees the flag also sees the name.
char fd_names[kMostFds][kNameLength];

// RTLD_NEXT searches the libraries loaded after this one, which leads past our own function of
// that name. A plain lookup would find the wrapper again and recurse without end. Callers keep the
// result in a function-local static, so the search runs once per wrapper.
template <typename Fn>
Fn* Next(const char* name) {
  return reinterpret_cast<Fn*>(::dlsym(RTLD_NEXT, name));
}

// Writes straight to the system: our own write() would look at the fd first.
void Log(const char* text, std::size_t length) {
  if (settings.log_fd < 0) return;
  ::syscall(SYS_write, settings.log_fd, text, length);
}

// Runs inside pthread_once, so it must not call a wrapped function such as open(): that would
// reach Get() again and wait for the very setup it is part of.
void ReadSettings() {
  const char* dir = ::getenv("FAULT_DIR");
  // A relative folder is ignored: InFaultDir compares absolute text, and the program may change
  // its working directory.
  if (dir != nullptr && dir[0] == '/') {
    // "/tmp/f//" is stored as "/tmp/f", since InFaultDir expects the separator right after the
    // stored length.
    std::size_t length = strlen(dir);
    while (length > 1 && dir[length - 1] == '/') --length;
    // Strictly less leaves a zero byte after the text, as the array starts out zeroed. A longer
    // path is not stored at all, because a cut one would match the wrong folder.
    if (length < sizeof settings.dir) {
      memcpy(settings.dir, dir, length);
      settings.dir_length = length;
    }
  }
  if (const char* nth = ::getenv("FAULT_NTH")) {
    // With "2:5", atoi stops at the colon and gives thread 2, and the text after the colon gives
    // call 5. With a bare "5" the thread stays 0, the main one.
    if (const char* colon = strchr(nth, ':')) {
      settings.thread = atoi(nth);
      settings.nth = atol(colon + 1);
    } else {
      settings.nth = atol(nth);
    }
  }
  const char* mode = ::getenv("FAULT_MODE");
  settings.eintr = mode != nullptr && strcmp(mode, "eintr") == 0;
  if (mode != nullptr && strcmp(mode, "edit") == 0)
    settings.edit_file = ::getenv("FAULT_EDIT_FILE");
  if (const char* log = ::getenv("FAULT_LOG")) {
    // O_APPEND puts each line at the end of the file even when threads write at once, and keeps
    // what an earlier run logged. O_CLOEXEC keeps the fd from leaking into programs that the
    // tested one starts.
    settings.log_fd = static_cast<int>(
        ::syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  }
}

// Settings are read at the first call that needs them and not at load time, as wrappers can be
// called before this library's own start-up code has run. pthread_once makes other threads wait
// until the reading is done.
const Settings& Get() {
  pthread_once(&settings_once, ReadSettings);
  return settings;
}

// The path relative to FAULT_DIR when it lies there ("" for the folder itself), else null.
const char* InFaultDir(const char* path) {
  // The comparison is by text: symbolic links and ".." are not resolved. With the folder "/tmp/f"
  // (length 6), "/tmp/f/a.txt" gives "a.txt", "/tmp/f" gives "", and "/tmp/fx" gives null because
  // the character at index 6 is neither a slash nor the end.
  const Settings& s = Get();
  if (s.dir_length == 0 || path == nullptr) return nullptr;
  if (path[0] != '/') {
    // The returned pointer may point into this buffer, so it has to outlive the call, and being
    // per thread keeps two threads from overwriting each other. The next relative path in the same
    // thread replaces it; Counted copies the text out at once.
    static thread_local char absolute[4096 + 256];
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd) == nullptr) return nullptr;
    snprintf(absolute, sizeof absolute, "%s/%s", cwd, path);
    path = absolute;
  }
  if (strncmp(path, s.dir, s.dir_length) != 0) return nullptr;
  // Indexing here stays within the string: the match above proves the path has at least dir_length
  // characters.
  if (path[s.dir_length] == '\0') return path + s.dir_length;
  if (path[s.dir_length] != '/') return nullptr;
  return path + s.dir_length + 1;
}

// Takes any number, including -1 and AT_FDCWD; what lies outside the table counts as untracked.
bool Tracked(int fd) { return fd >= 0 && fd < kMostFds && tracked[fd].load(); }

const char* NameOfFd(int fd) { return Tracked(fd) ? fd_names[fd] : "?"; }

void Track(int fd, const char* name) {
  if (fd < 0 || fd >= kMostFds) return;
  snprintf(fd_names[fd], kNameLength, "%s", name);
  tracked[fd].store(true);
}

void Untrack(int fd) {
  if (fd >= 0 && fd < kMostFds) tracked[fd].store(false);
}

// After a duplication `to` refers to the same open file as `from`, so it takes over that state
// whole. An untracked source must clear `to`: dup2 of an outside file onto a tracked number would
// otherwise keep counting calls on the outside file. Equal numbers change nothing.
void CopyTracking(int from, int to) {
  if (to < 0 || to >= kMostFds || from == to) return;
  if (Tracked(from)) {
    memcpy(fd_names[to], fd_names[from], kNameLength);
    tracked[to].store(true);
  } else {
    Untrack(to);
  }
}

// A path at `dirfd`: what to call it in the log when it counts, else null.
const char* Counted(int dirfd, const char* path, char (&what)[kNameLength]) {
  // A relative path is judged by its folder's fd, so a tracked "sub" and "a.txt" are logged as
  // "sub/a.txt". An absolute path makes the system ignore dirfd, and AT_FDCWD means the working
  // directory, so both go to InFaultDir, as does a null path, which does not count.
  if (path != nullptr && path[0] != '/' && dirfd != AT_FDCWD) {
    if (!Tracked(dirfd)) return nullptr;
    snprintf(what, sizeof what, "%s/%s", fd_names[dirfd], path);
    return what;
  }
  const char* inside = InFaultDir(path);
  if (inside == nullptr) return nullptr;
  // The folder itself comes back as "", which would leave a gap in the log line, so it is written
  // as ".".
  snprintf(what, sizeof what, "%s", inside[0] == '\0' ? "." : inside);
  return what;
}

// The default case covers kRead and kOther. Which errno suits a call matters, as a program may
// take ENOSPC or EINVAL for a condition it can work around and EIO for a broken disk.
int ErrorFor(Family family) {
  switch (family) {
    case Family::kWrite:
      return ENOSPC;
    case Family::kControl:
      return EINVAL;
    default:
      return EIO;
  }
}

// Counts a call; 0 to let it run, else the errno it fails with.
int Decide(const char* name, Family family, const char* what) {
  const Settings& s = Get();
  if (thread_index < 0) {
    // On Linux the main thread's id equals the process id. Other threads draw 1, 2 and so on in
    // the order they first get here, so a thread that never touches the folder uses up no number.
    thread_index = ::syscall(SYS_gettid) == ::getpid() ? 0 : next_thread.fetch_add(1);
  }
  // Counting goes on when nothing is set to fail. A first run with just a log therefore shows how
  // many calls there are to fail in later runs.
  const long call = ++calls_in_thread;
  int error = 0;
  const char* note = "";
  // The match is on one exact number, so a program that retries gets a fresh count and its second
  // attempt succeeds.
  if (s.nth != 0 && thread_index == s.thread && call == s.nth) {
    // `error` stays 0 on this branch, so the counted call still runs and meets the changed file.
    if (s.edit_file != nullptr) {
      // Straight to the system, uncounted: this is another program's doing.
      const long fd = ::syscall(SYS_openat, AT_FDCWD, s.edit_file, O_WRONLY | O_CLOEXEC);
      // A failed open gives a negative fd, and the && then skips the write. Anything but the full
      // 6 bytes is logged as EDIT-FAILED, so a test can tell that the change it relies on did not
      // happen.
      const bool edited = fd >= 0 && ::syscall(SYS_pwrite64, fd, "EDITED", 6, 0) == 6;
      if (fd >= 0) ::syscall(SYS_close, fd);
      note = edited ? " EDITED-BEFORE" : " EDIT-FAILED";
    } else if (!s.eintr) {
      error = ErrorFor(family);
    } else if (family == Family::kRead || family == Family::kWrite) {
      error = EINTR;
    } else {
      // The chosen number fell on a call that this mode lets run. The note tells a test that this
      // run injected nothing.
      note = " NOT-INTERRUPTIBLE";
    }
  }
  // The line is built whole and sent with one write, so lines from several threads do not mix. A
  // failed one reads, for example, "0 12 read a.txt FAILED EIO".
  char line[512];
  int length;
  if (error != 0) {
    length = snprintf(line, sizeof line, "%d %ld %s %s FAILED %s\n", thread_index, call, name, what,
                      strerrorname_np(error));
  } else {
    length = snprintf(line, sizeof line, "%d %ld %s %s%s\n", thread_index, call, name, what, note);
  }
  // snprintf returns the length the full text would have had, which can exceed the buffer, so the
  // count is capped before it is used.
  if (length > 0) Log(line, static_cast<std::size_t>(length) < sizeof line ? length : sizeof line);
  return error;
}

// An untracked fd returns 0 without reaching Decide, so output to a terminal or a pipe neither
// counts nor shows in the log.
int DecideFd(const char* name, Family family, int fd) {
  return Tracked(fd) ? Decide(name, family, NameOfFd(fd)) : 0;
}

// A call by a path: counted when the path is in the folder.
int DecidePath(const char* name, const char* path) {
  char what[kNameLength];
  if (Counted(AT_FDCWD, path, what) == nullptr) return 0;
  return Decide(name, Family::kOther, what);
}

// -1 or null with errno set, the way most calls fail.
template <typename T = int>
T Failing(int error) {
  errno = error;
  if constexpr (std::is_pointer_v<T>) {
    return nullptr;
  } else {
    return static_cast<T>(-1);
  }
}

// O_TMPFILE is made of several bits and includes O_DIRECTORY, hence the comparison with the full
// value. A bare non-zero test would also match a plain O_DIRECTORY open, which passes no mode
// argument.
bool NeedsMode(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

// The shared path of the open and creat wrappers. The mode is always handed on, 0 when the caller
// gave none, as the system ignores it unless a file is created.
int OpenAt(const char* name, int (*next)(int, const char*, int, ...), int dirfd, const char* path,
           int flags, mode_t mode) {
  char what[kNameLength];
  const char* counted = Counted(dirfd, path, what);
  if (counted == nullptr) return next(dirfd, path, flags, mode);
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    // `counted` points into `what`, so the folder's name is copied out before `what` is rewritten;
    // snprintf must not read from the buffer it writes.
    char folder[kNameLength];
    snprintf(folder, sizeof folder, "%s", counted);
    // Trailing slashes go first, so "sub/" becomes "sub/(O_TMPFILE)" with a single slash. A
    // nameless file needs this made-up name because the path names just the folder it is created
    // in.
    for (std::size_t end = strlen(folder); end > 1 && folder[end - 1] == '/';) folder[--end] = '\0';
    snprintf(what, sizeof what, "%s/(O_TMPFILE)", folder);
  }
  // Asked before the open, so that a refused call creates nothing and O_TRUNC does not empty an
  // existing file.
  if (const int error = Decide(name, Family::kOther, what)) return Failing(error);
  const int fd = next(dirfd, path, flags, mode);
  // From here on, calls on this number count. The entry lasts until a wrapper sees the fd closed
  // or replaced.
  if (fd >= 0) Track(fd, what);
  return fd;
}

using OpenAtFn = int(int, const char*, int, ...);

}  // namespace

extern "C" {

// Opening.

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  // The mode may be read only when the flags say it was passed; reading a variadic argument that
  // is not there is undefined.
  if (NeedsMode(flags)) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  static OpenAtFn* const next = Next<OpenAtFn>("openat");
  return OpenAt("open", next, AT_FDCWD, path, flags, mode);
}

// A program built for 64-bit file offsets calls the names ending in 64. They go to their own
// counterparts in libc, since on a 32-bit system the plain and the 64-bit forms differ.
int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (NeedsMode(flags)) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  static OpenAtFn* const next = Next<OpenAtFn>("openat64");
  return OpenAt("open64", next, AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  mode_t mode = 0;
  if (NeedsMode(flags)) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  static OpenAtFn* const next = Next<OpenAtFn>("openat");
  return OpenAt("openat", next, dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
  mode_t mode = 0;
  if (NeedsMode(flags)) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  static OpenAtFn* const next = Next<OpenAtFn>("openat64");
  return OpenAt("openat64", next, dirfd, path, flags, mode);
}

// What the fortified headers call for an open whose flags are not known at compile time.
int __open_2(const char* path, int flags) {
  static OpenAtFn* const next = Next<OpenAtFn>("openat");
  return OpenAt("open", next, AT_FDCWD, path, flags, 0);
}
int __open64_2(const char* path, int flags) {
  static OpenAtFn* const next = Next<OpenAtFn>("openat64");
  return OpenAt("open64", next, AT_FDCWD, path, flags, 0);
}
int __openat_2(int dirfd, const char* path, int flags) {
  static OpenAtFn* const next = Next<OpenAtFn>("openat");
  return OpenAt("openat", next, dirfd, path, flags, 0);
}
int __openat64_2(int dirfd, const char* path, int flags) {
  static OpenAtFn* const next = Next<OpenAtFn>("openat64");
  return OpenAt("openat64", next, dirfd, path, flags, 0);
}

// Creat is defined as an open with these three flags, so it can share OpenAt and fail before the
// file is emptied.
int creat(const char* path, mode_t mode) {
  static OpenAtFn* const next = Next<OpenAtFn>("openat");
  return OpenAt("creat", next, AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}
int creat64(const char* path, mode_t mode) {
  static OpenAtFn* const next = Next<OpenAtFn>("openat64");
  return OpenAt("creat64", next, AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

// The whole fopen is one counted call. The stream's fd is tracked so that the program's direct
// calls on fileno(stream), such as fsync, count too; libc's own reads and writes for the stream
// pass unseen.
static FILE* OpenStream(const char* name, FILE* (*next)(const char*, const char*), const char* path,
                        const char* mode) {
  char what[kNameLength];
  if (Counted(AT_FDCWD, path, what) == nullptr) return next(path, mode);
  if (const int error = Decide(name, Family::kOther, what)) return Failing<FILE*>(error);
  FILE* stream = next(path, mode);
  if (stream != nullptr) Track(fileno(stream), what);
  return stream;
}

FILE* fopen(const char* path, const char* mode) {
  static auto* const next = Next<FILE*(const char*, const char*)>("fopen");
  return OpenStream("fopen", next, path, mode);
}
FILE* fopen64(const char* path, const char* mode) {
  static auto* const next = Next<FILE*(const char*, const char*)>("fopen64");
  return OpenStream("fopen64", next, path, mode);
}

int fclose(FILE* stream) {
  static auto* const next = Next<int(FILE*)>("fclose");
  // The number must be taken while the stream still exists, as fclose frees it. Here and in
  // closedir the entry is removed but the call is not counted.
  if (stream != nullptr) Untrack(fileno(stream));
  return next(stream);
}

DIR* opendir(const char* path) {
  static auto* const next = Next<DIR*(const char*)>("opendir");
  char what[kNameLength];
  if (Counted(AT_FDCWD, path, what) == nullptr) return next(path);
  if (const int error = Decide("opendir", Family::kOther, what)) return Failing<DIR*>(error);
  DIR* listing = next(path);
  if (listing != nullptr) Track(dirfd(listing), what);
  return listing;
}

// The fd keeps the entry it got when it was opened, so readdir on the listing counts under that
// name and nothing new has to be tracked.
DIR* fdopendir(int fd) {
  static auto* const next = Next<DIR*(int)>("fdopendir");
  if (const int error = DecideFd("fdopendir", Family::kOther, fd)) return Failing<DIR*>(error);
  return next(fd);
}

struct dirent* readdir(DIR* listing) {
  static auto* const next = Next<struct dirent*(DIR*)>("readdir");
  // A null result also marks the end of a listing, so errno is all that tells the two apart. A
  // program that does not clear and check it takes this failure for a folder with fewer entries.
  if (const int error = DecideFd("readdir", Family::kOther, dirfd(listing))) {
    errno = error;
    return nullptr;
  }
  return next(listing);
}

struct dirent64* readdir64(DIR* listing) {
  static auto* const next = Next<struct dirent64*(DIR*)>("readdir64");
  if (const int error = DecideFd("readdir64", Family::kOther, dirfd(listing))) {
    errno = error;
    return nullptr;
  }
  return next(listing);
}

int closedir(DIR* listing) {
  static auto* const next = Next<int(DIR*)>("closedir");
  Untrack(dirfd(listing));
  return next(listing);
}

// Duplicating is not counted itself; it passes the tracking on once the real call has succeeded. A
// failed one returns -1 and leaves the table alone.
int dup(int fd) {
  static auto* const next = Next<int(int)>("dup");
  const int copy = next(fd);
  if (copy >= 0) CopyTracking(fd, copy);
  return copy;
}

int dup2(int fd, int to) {
  static auto* const next = Next<int(int, int)>("dup2");
  const int copy = next(fd, to);
  if (copy >= 0) CopyTracking(fd, copy);
  return copy;
}

int dup3(int fd, int to, int flags) {
  static auto* const next = Next<int(int, int, int)>("dup3");
  const int copy = next(fd, to, flags);
  if (copy >= 0) CopyTracking(fd, copy);
  return copy;
}

int close(int fd) {
  static auto* const next = Next<int(int)>("close");
  // The order matters. The name is looked up while the entry exists, and the entry goes before the
  // real close: once the number is free, another thread may open a file with it, and a later
  // Untrack would wipe out that new entry.
  const int error = DecideFd("close", Family::kOther, fd);
  Untrack(fd);
  const int closed = next(fd);
  // The real close has already run, so an injected failure does not leave the fd open. Failing
  // comes after it and overwrites whatever errno it left.
  return error != 0 ? Failing(error) : closed;
}

// Reading and writing.

ssize_t read(int fd, void* buffer, size_t size) {
  static auto* const next = Next<ssize_t(int, void*, size_t)>("read");
  if (const int error = DecideFd("read", Family::kRead, fd)) return Failing<ssize_t>(error);
  return next(fd, buffer, size);
}

// The fortified forms go through the plain wrapper, so a call counts once and under the plain
// name. The last parameter, the buffer's size, is not used here.
ssize_t __read_chk(int fd, void* buffer, size_t size, size_t) { return read(fd, buffer, size); }

ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
  static auto* const next = Next<ssize_t(int, void*, size_t, off_t)>("pread");
  if (const int error = DecideFd("pread", Family::kRead, fd)) return Failing<ssize_t>(error);
  return next(fd, buffer, size, offset);
}

ssize_t pread64(int fd, void* buffer, size_t size, off64_t offset) {
  static auto* const next = Next<ssize_t(int, void*, size_t, off64_t)>("pread64");
  if (const int error = DecideFd("pread64", Family::kRead, fd)) return Failing<ssize_t>(error);
  return next(fd, buffer, size, offset);
}

ssize_t __pread_chk(int fd, void* buffer, size_t size, off_t offset, size_t) {
  return pread(fd, buffer, size, offset);
}
ssize_t __pread64_chk(int fd, void* buffer, size_t size, off64_t offset, size_t) {
  return pread64(fd, buffer, size, offset);
}

ssize_t readv(int fd, const struct iovec* parts, int count) {
  static auto* const next = Next<ssize_t(int, const struct iovec*, int)>("readv");
  if (const int error = DecideFd("readv", Family::kRead, fd)) return Failing<ssize_t>(error);
  return next(fd, parts, count);
}

ssize_t write(int fd, const void* data, size_t size) {
  static auto* const next = Next<ssize_t(int, const void*, size_t)>("write");
  if (const int error = DecideFd("write", Family::kWrite, fd)) return Failing<ssize_t>(error);
  return next(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  static auto* const next = Next<ssize_t(int, const void*, size_t, off_t)>("pwrite");
  if (const int error = DecideFd("pwrite", Family::kWrite, fd)) return Failing<ssize_t>(error);
  return next(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset) {
  static auto* const next = Next<ssize_t(int, const void*, size_t, off64_t)>("pwrite64");
  if (const int error = DecideFd("pwrite64", Family::kWrite, fd)) return Failing<ssize_t>(error);
  return next(fd, data, size, offset);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
  static auto* const next = Next<ssize_t(int, const struct iovec*, int)>("writev");
  if (const int error = DecideFd("writev", Family::kWrite, fd)) return Failing<ssize_t>(error);
  return next(fd, parts, count);
}

ssize_t copy_file_range(int from, off64_t* from_offset, int to, off64_t* to_offset, size_t size,
                        unsigned int flags) {
  static auto* const next =
      Next<ssize_t(int, off64_t*, int, off64_t*, size_t, unsigned int)>("copy_file_range");
  // Two fds but one count. A tracked target makes it a write (ENOSPC); otherwise a tracked source
  // makes it a read (EIO).
  int error = DecideFd("copy_file_range", Family::kWrite, to);
  // The second test is needed because 0 can also mean "counted, let it run". Without it a copy
  // within the folder would be counted twice and shift every later number.
  if (error == 0 && !Tracked(to)) error = DecideFd("copy_file_range", Family::kRead, from);
  if (error != 0) return Failing<ssize_t>(error);
  return next(from, from_offset, to, to_offset, size, flags);
}

ssize_t sendfile(int to, int from, off_t* offset, size_t size) {
  static auto* const next = Next<ssize_t(int, int, off_t*, size_t)>("sendfile");
  // Same rule as in copy_file_range, but sendfile takes its target first.
  int error = DecideFd("sendfile", Family::kWrite, to);
  if (error == 0 && !Tracked(to)) error = DecideFd("sendfile", Family::kRead, from);
  if (error != 0) return Failing<ssize_t>(error);
  return next(to, from, offset, size);
}

// Reserving space belongs to the write family, so it fails with ENOSPC as on a full disk, or with
// EINTR in "eintr" mode.
int fallocate(int fd, int mode, off_t offset, off_t length) {
  static auto* const next = Next<int(int, int, off_t, off_t)>("fallocate");
  if (const int error = DecideFd("fallocate", Family::kWrite, fd)) return Failing(error);
  return next(fd, mode, offset, length);
}

int posix_fallocate(int fd, off_t offset, off_t length) {
  static auto* const next = Next<int(int, off_t, off_t)>("posix_fallocate");
  // This function reports its error as the return value and not through errno, so Failing would be
  // wrong here: the caller would see -1, which is no error number.
  if (const int error = DecideFd("posix_fallocate", Family::kWrite, fd)) return error;
  return next(fd, offset, length);
}

off_t lseek(int fd, off_t offset, int whence) {
  static auto* const next = Next<off_t(int, off_t, int)>("lseek");
  // Failing is given the offset type so that the caller gets a full-width -1.
  if (const int error = DecideFd("lseek", Family::kOther, fd)) return Failing<off_t>(error);
  return next(fd, offset, whence);
}

off64_t lseek64(int fd, off64_t offset, int whence) {
  static auto* const next = Next<off64_t(int, off64_t, int)>("lseek64");
  if (const int error = DecideFd("lseek64", Family::kOther, fd)) return Failing<off64_t>(error);
  return next(fd, offset, whence);
}

// Flushing and sizes.

int fsync(int fd) {
  // Flushing counts as kOther, so it fails with EIO, the error a disk gives when data already
  // accepted could not be stored. In "eintr" mode it runs.
  static auto* const next = Next<int(int)>("fsync");
  if (const int error = DecideFd("fsync", Family::kOther, fd)) return Failing(error);
  return next(fd);
}

int fdatasync(int fd) {
  static auto* const next = Next<int(int)>("fdatasync");
  if (const int error = DecideFd("fdatasync", Family::kOther, fd)) return Failing(error);
  return next(fd);
}

int syncfs(int fd) {
  static auto* const next = Next<int(int)>("syncfs");
  if (const int error = DecideFd("syncfs", Family::kOther, fd)) return Failing(error);
  return next(fd);
}

int sync_file_range(int fd, off64_t offset, off64_t size, unsigned int flags) {
  static auto* const next = Next<int(int, off64_t, off64_t, unsigned int)>("sync_file_range");
  if (const int error = DecideFd("sync_file_range", Family::kOther, fd)) return Failing(error);
  return next(fd, offset, size, flags);
}

int ftruncate(int fd, off_t size) {
  static auto* const next = Next<int(int, off_t)>("ftruncate");
  if (const int error = DecideFd("ftruncate", Family::kOther, fd)) return Failing(error);
  return next(fd, size);
}

int ftruncate64(int fd, off64_t size) {
  static auto* const next = Next<int(int, off64_t)>("ftruncate64");
  if (const int error = DecideFd("ftruncate64", Family::kOther, fd)) return Failing(error);
  return next(fd, size);
}

int truncate(const char* path, off_t size) {
  static auto* const next = Next<int(const char*, off_t)>("truncate");
  char what[kNameLength];
  if (Counted(AT_FDCWD, path, what) != nullptr) {
    // Refused before the real call, so the file keeps its size.
    if (const int error = Decide("truncate", Family::kOther, what)) return Failing(error);
  }
  return next(path, size);
}

int posix_fadvise(int fd, off_t offset, off_t size, int advice) {
  static auto* const next = Next<int(int, off_t, off_t, int)>("posix_fadvise");
  // Like posix_fallocate, the posix_fadvise pair returns the error number itself.
  if (const int error = DecideFd("posix_fadvise", Family::kOther, fd)) return error;
  return next(fd, offset, size, advice);
}

int posix_fadvise64(int fd, off64_t offset, off64_t size, int advice) {
  static auto* const next = Next<int(int, off64_t, off64_t, int)>("posix_fadvise64");
  if (const int error = DecideFd("posix_fadvise64", Family::kOther, fd)) return error;
  return next(fd, offset, size, advice);
}

// Looking at files.

int stat(const char* path, struct stat* info) {
  // A failure here is EIO, not ENOENT, so a test can check that the program does not take an
  // unreadable file for a missing one.
  static auto* const next = Next<int(const char*, struct stat*)>("stat");
  if (const int error = DecidePath("stat", path)) return Failing(error);
  return next(path, info);
}
int stat64(const char* path, struct stat64* info) {
  static auto* const next = Next<int(const char*, struct stat64*)>("stat64");
  if (const int error = DecidePath("stat64", path)) return Failing(error);
  return next(path, info);
}
int lstat(const char* path, struct stat* info) {
  static auto* const next = Next<int(const char*, struct stat*)>("lstat");
  if (const int error = DecidePath("lstat", path)) return Failing(error);
  return next(path, info);
}
int lstat64(const char* path, struct stat64* info) {
  static auto* const next = Next<int(const char*, struct stat64*)>("lstat64");
  if (const int error = DecidePath("lstat64", path)) return Failing(error);
  return next(path, info);
}

int fstat(int fd, struct stat* info) {
  static auto* const next = Next<int(int, struct stat*)>("fstat");
  if (const int error = DecideFd("fstat", Family::kOther, fd)) return Failing(error);
  return next(fd, info);
}
int fstat64(int fd, struct stat64* info) {
  static auto* const next = Next<int(int, struct stat64*)>("fstat64");
  if (const int error = DecideFd("fstat64", Family::kOther, fd)) return Failing(error);
  return next(fd, info);
}

// An *at call: by name from a folder, or of the fd itself with AT_EMPTY_PATH.
static int DecideAt(const char* name, int dirfd, const char* path, int flags) {
  // With this flag and an empty path the call is about dirfd itself, so it is counted and named
  // like an fd call. Joined as a path it would be logged with a stray slash, as "a.txt/".
  if ((flags & AT_EMPTY_PATH) != 0 && path != nullptr && path[0] == '\0') {
    return DecideFd(name, Family::kOther, dirfd);
  }
  char what[kNameLength];
  if (Counted(dirfd, path, what) == nullptr) return 0;
  return Decide(name, Family::kOther, what);
}

int fstatat(int dirfd, const char* path, struct stat* info, int flags) {
  static auto* const next = Next<int(int, const char*, struct stat*, int)>("fstatat");
  if (const int error = DecideAt("fstatat", dirfd, path, flags)) return Failing(error);
  return next(dirfd, path, info, flags);
}
int fstatat64(int dirfd, const char* path, struct stat64* info, int flags) {
  static auto* const next = Next<int(int, const char*, struct stat64*, int)>("fstatat64");
  if (const int error = DecideAt("fstatat64", dirfd, path, flags)) return Failing(error);
  return next(dirfd, path, info, flags);
}
// The system call's own name, which a program may call by.
int newfstatat(int dirfd, const char* path, struct stat* info, int flags) {
  // The lookup uses "fstatat", the name libc offers for this call, while the log keeps the name
  // the program used.
  static auto* const next = Next<int(int, const char*, struct stat*, int)>("fstatat");
  if (const int error = DecideAt("newfstatat", dirfd, path, flags)) return Failing(error);
  return next(dirfd, path, info, flags);
}

int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* info) {
  static auto* const next = Next<int(int, const char*, int, unsigned int, struct statx*)>("statx");
  if (const int error = DecideAt("statx", dirfd, path, flags)) return Failing(error);
  return next(dirfd, path, flags, mask, info);
}

int statvfs(const char* path, struct statvfs* info) {
  static auto* const next = Next<int(const char*, struct statvfs*)>("statvfs");
  if (const int error = DecidePath("statvfs", path)) return Failing(error);
  return next(path, info);
}

int access(const char* path, int mode) {
  static auto* const next = Next<int(const char*, int)>("access");
  if (const int error = DecidePath("access", path)) return Failing(error);
  return next(path, mode);
}

int faccessat(int dirfd, const char* path, int mode, int flags) {
  static auto* const next = Next<int(int, const char*, int, int)>("faccessat");
  if (const int error = DecideAt("faccessat", dirfd, path, flags)) return Failing(error);
  return next(dirfd, path, mode, flags);
}

char* realpath(const char* path, char* resolved) {
  static auto* const next = Next<char*(const char*, char*)>("realpath");
  char what[kNameLength];
  // Resolving a path takes several system calls, but they are made inside libc, so the program's
  // one realpath is one count. The caller's buffer is not touched on a failure.
  if (Counted(AT_FDCWD, path, what) != nullptr) {
    if (const int error = Decide("realpath", Family::kOther, what)) {
      return Failing<char*>(error);
    }
  }
  return next(path, resolved);
}

char* __realpath_chk(const char* path, char* resolved, size_t) { return realpath(path, resolved); }

ssize_t readlink(const char* path, char* buffer, size_t size) {
  static auto* const next = Next<ssize_t(const char*, char*, size_t)>("readlink");
  char what[kNameLength];
  if (Counted(AT_FDCWD, path, what) != nullptr) {
    if (const int error = Decide("readlink", Family::kOther, what)) {
      return Failing<ssize_t>(error);
    }
  }
  return next(path, buffer, size);
}

// Names.

// Counted when either name is in the folder (or the old one is an fd of it, by /proc).
static int DecideTwo(const char* name, int from_dir, const char* from, int to_dir, const char* to) {
  char what_from[kNameLength];
  char what_to[kNameLength];
  const char* counted_from = Counted(from_dir, from, what_from);
  const char* counted_to = Counted(to_dir, to, what_to);
  if (counted_from == nullptr && counted_to == nullptr) return 0;
  // Room for two names of up to 159 characters, the arrow and the final zero. A longer outside
  // name is cut by snprintf.
  char what[2 * kNameLength + 8];
  snprintf(what, sizeof what, "%s->%s", counted_from != nullptr ? counted_from : from,
           counted_to != nullptr ? counted_to : to);
  return Decide(name, Family::kOther, what);
}

int rename(const char* from, const char* to) {
  static auto* const next = Next<int(const char*, const char*)>("rename");
  if (const int error = DecideTwo("rename", AT_FDCWD, from, AT_FDCWD, to)) return Failing(error);
  return next(from, to);
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  static auto* const next = Next<int(int, const char*, int, const char*)>("renameat");
  if (const int error = DecideTwo("renameat", from_dir, from, to_dir, to)) return Failing(error);
  return next(from_dir, from, to_dir, to);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned int flags) {
  static auto* const next =
      Next<int(int, const char*, int, const char*, unsigned int)>("renameat2");
  if (const int error = DecideTwo("renameat2", from_dir, from, to_dir, to)) return Failing(error);
  return next(from_dir, from, to_dir, to, flags);
}

int link(const char* from, const char* to) {
  static auto* const next = Next<int(const char*, const char*)>("link");
  if (const int error = DecideTwo("link", AT_FDCWD, from, AT_FDCWD, to)) return Failing(error);
  return next(from, to);
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
  static auto* const next = Next<int(int, const char*, int, const char*, int)>("linkat");
  int error = 0;
  // This is how a nameless O_TMPFILE file gets its name: the source is the fd alone. DecideTwo
  // would judge the empty string as a path, so the case is handled here and logged under the new
  // name, or under the fd's name when the target lies outside.
  if ((flags & AT_EMPTY_PATH) != 0 && from[0] == '\0' && Tracked(from_dir)) {
    char what[kNameLength];
    error = Decide("linkat", Family::kOther,
                   Counted(to_dir, to, what) != nullptr ? what : NameOfFd(from_dir));
  } else {
    error = DecideTwo("linkat", from_dir, from, to_dir, to);
  }
  if (error != 0) return Failing(error);
  return next(from_dir, from, to_dir, to, flags);
}

int symlink(const char* target, const char* path) {
  static auto* const next = Next<int(const char*, const char*)>("symlink");
  // The link's own place decides. The target is just text stored in the link and need not exist,
  // so it is not looked at.
  if (const int error = DecidePath("symlink", path)) return Failing(error);
  return next(target, path);
}

int unlink(const char* path) {
  static auto* const next = Next<int(const char*)>("unlink");
  if (const int error = DecidePath("unlink", path)) return Failing(error);
  return next(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
  static auto* const next = Next<int(int, const char*, int)>("unlinkat");
  char what[kNameLength];
  // DecideAt is not used because the flags here choose between removing a file and a folder; there
  // is no form that acts on the fd itself.
  if (Counted(dirfd, path, what) != nullptr) {
    if (const int error = Decide("unlinkat", Family::kOther, what)) return Failing(error);
  }
  return next(dirfd, path, flags);
}

int remove(const char* path) {
  static auto* const next = Next<int(const char*)>("remove");
  // libc does the unlink or rmdir inside this call, out of our sight, so the removal counts once,
  // as "remove".
  if (const int error = DecidePath("remove", path)) return Failing(error);
  return next(path);
}

int mkdir(const char* path, mode_t mode) {
  static auto* const next = Next<int(const char*, mode_t)>("mkdir");
  if (const int error = DecidePath("mkdir", path)) return Failing(error);
  return next(path, mode);
}

// Rights, owners, times, attributes.

int fchmod(int fd, mode_t mode) {
  static auto* const next = Next<int(int, mode_t)>("fchmod");
  // Calls on rights, owners, times and attributes are kOther: an injected failure is EIO and never
  // the EPERM or ENOTSUP that a program may choose to tolerate.
  if (const int error = DecideFd("fchmod", Family::kOther, fd)) return Failing(error);
  return next(fd, mode);
}

int fchmodat(int dirfd, const char* path, mode_t mode, int flags) {
  static auto* const next = Next<int(int, const char*, mode_t, int)>("fchmodat");
  if (const int error = DecideAt("fchmodat", dirfd, path, flags)) return Failing(error);
  return next(dirfd, path, mode, flags);
}

int fchown(int fd, uid_t owner, gid_t group) {
  static auto* const next = Next<int(int, uid_t, gid_t)>("fchown");
  if (const int error = DecideFd("fchown", Family::kOther, fd)) return Failing(error);
  return next(fd, owner, group);
}

int utimensat(int dirfd, const char* path, const struct timespec times[2], int flags) {
  static auto* const next = Next<int(int, const char*, const struct timespec*, int)>("utimensat");
  // A relative path is judged by dirfd, so setting the times of a file in a tracked folder counts
  // even though the path alone does not show where it lies.
  if (const int error = DecideAt("utimensat", dirfd, path, flags)) return Failing(error);
  return next(dirfd, path, times, flags);
}

int flock(int fd, int operation) {
  static auto* const next = Next<int(int, int)>("flock");
  if (const int error = DecideFd("flock", Family::kOther, fd)) return Failing(error);
  return next(fd, operation);
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
  static auto* const next = Next<int(int, const char*, const void*, size_t, int)>("fsetxattr");
  if (const int error = DecideFd("fsetxattr", Family::kOther, fd)) return Failing(error);
  return next(fd, name, value, size, flags);
}

ssize_t fgetxattr(int fd, const char* name, void* value, size_t size) {
  static auto* const next = Next<ssize_t(int, const char*, void*, size_t)>("fgetxattr");
  if (const int error = DecideFd("fgetxattr", Family::kOther, fd)) return Failing<ssize_t>(error);
  return next(fd, name, value, size);
}

int fremovexattr(int fd, const char* name) {
  static auto* const next = Next<int(int, const char*)>("fremovexattr");
  if (const int error = DecideFd("fremovexattr", Family::kOther, fd)) return Failing(error);
  return next(fd, name);
}

ssize_t flistxattr(int fd, char* list, size_t size) {
  static auto* const next = Next<ssize_t(int, char*, size_t)>("flistxattr");
  if (const int error = DecideFd("flistxattr", Family::kOther, fd)) return Failing<ssize_t>(error);
  return next(fd, list, size);
}

int setxattr(const char* path, const char* name, const void* value, size_t size, int flags) {
  static auto* const next =
      Next<int(const char*, const char*, const void*, size_t, int)>("setxattr");
  if (const int error = DecidePath("setxattr", path)) return Failing(error);
  return next(path, name, value, size, flags);
}

ssize_t getxattr(const char* path, const char* name, void* value, size_t size) {
  static auto* const next = Next<ssize_t(const char*, const char*, void*, size_t)>("getxattr");
  // Failing gives an int here, and -1 stays -1 when widened to ssize_t.
  if (const int error = DecidePath("getxattr", path)) return Failing(error);
  return next(path, name, value, size);
}

ssize_t listxattr(const char* path, char* list, size_t size) {
  static auto* const next = Next<ssize_t(const char*, char*, size_t)>("listxattr");
  if (const int error = DecidePath("listxattr", path)) return Failing(error);
  return next(path, list, size);
}

int removexattr(const char* path, const char* name) {
  static auto* const next = Next<int(const char*, const char*)>("removexattr");
  if (const int error = DecidePath("removexattr", path)) return Failing(error);
  return next(path, name);
}

// Control: status flags (O_DIRECT), locks and duplicates; the rest only looks.
int fcntl(int fd, int command, ...) {
  static auto* const next = Next<int(int, int, ...)>("fcntl");
  va_list args;
  va_start(args, command);
  // The argument is an int or a pointer depending on the command. It is taken as a void* and
  // handed on without being looked at, so the wrapper need not know each command.
  void* argument = va_arg(args, void*);
  va_end(args);
  switch (command) {
    case F_SETFL:
    case F_SETLK:
    case F_SETLKW:
    case F_OFD_SETLK:
    case F_OFD_SETLKW:
      if (const int error = DecideFd("fcntl", Family::kControl, fd)) return Failing(error);
      break;
    default:
      break;
  }
  const int result = next(fd, command, argument);
  // For these two commands the result is a new fd for the same file, so it inherits the entry as
  // in dup. For other commands the result is a flag word or a status, and using it as an fd would
  // mark an unrelated number.
  if ((command == F_DUPFD || command == F_DUPFD_CLOEXEC) && result >= 0) CopyTracking(fd, result);
  return result;
}

// Goes through fcntl above, so the call counts once, is logged as "fcntl" and gets the same
// treatment of duplicates.
int fcntl64(int fd, int command, ...) {
  va_list args;
  va_start(args, command);
  void* argument = va_arg(args, void*);
  va_end(args);
  return fcntl(fd, command, argument);
}

int ioctl(int fd, unsigned long request, ...) {
  static auto* const next = Next<int(int, unsigned long, ...)>("ioctl");
  va_list args;
  va_start(args, request);
  void* argument = va_arg(args, void*);
  va_end(args);
  // Every request on a tracked fd counts, whatever it asks for. Only the first argument decides: a
  // second fd inside the request's own argument is not examined.
  if (const int error = DecideFd("ioctl", Family::kOther, fd)) return Failing(error);
  return next(fd, request, argument);
}

}  // extern "C"
