#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string_view>
#include <vector>

#include "platform/path_text.h"
#include "platform/replacement_file.h"

namespace tarnwick {

struct ReplacementFile::Native {
  int fd = -1;
  bool unnamed = false;   // O_TMPFILE: no name until it is complete
  std::string temp_path;  // the temporary file's name while it has one
  struct stat existing {};
};

namespace {

constexpr std::size_t kRandomLength = 6;
constexpr char kAccessAcl[] = "system.posix_acl_access";

std::string FolderOrCurrent(const std::string& path) {
  std::string folder = FolderPart(path);
  return folder.empty() ? std::string(".") + kPreferredSeparator : folder;
}

// A symbolic link to an existing file is written through, as writing in place would.
std::string ResolveLink(const std::string& path) {
  struct stat link_info {};
  if (::lstat(path.c_str(), &link_info) != 0 || !S_ISLNK(link_info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

// Closes without disturbing the errno of the failure being reported.
void CloseQuietly(int fd) {
  const int error = errno;
  ::close(fd);
  errno = error;
}

bool FlushFolderOf(const std::string& path) {
  const int folder = ::open(FolderOrCurrent(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  const bool flushed = ::fsync(folder) == 0;
  CloseQuietly(folder);
  return flushed;
}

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

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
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
        opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
      ::unlinkat(folder_fd, entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(listing);
}

// True when `path` names the file open as `fd`.
bool Names(const std::string& path, int fd) {
  struct stat named {
  }, opened{};
  return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &opened) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// Creates a named temporary file in `folder` and locks it; the fd, or -1 with errno set.
int CreateNamed(const std::string& folder, mode_t mode, std::string& path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = RandomTemporaryName(folder);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    // Between the creation and the lock another write may have taken it for a leftover and
    // removed it: then take another name.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
    if (locked && Names(path, fd)) return fd;
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

// Gives the unnamed file open as `fd` the name `path`; fails with EEXIST when it is taken.
bool LinkUnnamed(int fd, const std::string& path) {
  char own[64];
  std::snprintf(own, sizeof own, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, own, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno == EEXIST) return false;
  const int error = errno;
  if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return true;
  if (errno != EEXIST) errno = error;
  return false;
}

// Renames `from` to `to` unless `to` exists; fails with EEXIST when it does.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
  // A file system without the flag: a hard link is just as exclusive.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return false;
  // Nor hard links (FAT): only a check just before the rename is left.
  if (struct stat taken{}; ::lstat(to.c_str(), &taken) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool IsCopiedAttribute(std::string_view name) {
  return name.substr(0, 5) == "user." || name == kAccessAcl;
}

std::vector<char> ReadList(const std::string& path) {
  for (;;) {
    const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    if (size <= 0) return {};
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t got = ::listxattr(path.c_str(), names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<std::size_t>(got));
      return names;
    }
    if (errno != ERANGE) return {};
  }
}

// Gives the file open as `fd` the access control list and user attributes of the file at
// `path`, and no access control list when that has none (a folder's default list would
// otherwise give the new file rights the old one did not have).
bool CopyAttributes(const std::string& path, int fd) {
  bool has_acl = false;
  const std::vector<char> names = ReadList(path);
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    if (!IsCopiedAttribute(name)) continue;
    std::vector<char> value;
    ssize_t size;
    for (;;) {
      size = ::getxattr(path.c_str(), name, nullptr, 0);
      if (size < 0) break;
      value.resize(static_cast<std::size_t>(size));
      size = ::getxattr(path.c_str(), name, value.data(), value.size());
      if (size >= 0 || errno != ERANGE) break;
    }
    if (size < 0) continue;  // gone meanwhile
    if (::fsetxattr(fd, name, value.data(), static_cast<std::size_t>(size), 0) != 0) return false;
    if (std::string_view(name) == kAccessAcl) has_acl = true;
  }
  if (!has_acl) ::fremovexattr(fd, kAccessAcl);
  return true;
}

}  // namespace

unsigned NewFileMode() {
  // Reading the umask through umask() would change it for a moment for every thread.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      return 0666u & ~static_cast<unsigned>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
  }
  return 0644u;
}

ReplacementFile::ReplacementFile(std::string destination, TemporaryFile temporary)
    : destination_(ResolveLink(destination)),
      temporary_(temporary),
      native_(std::make_unique<Native>()) {}

ReplacementFile::~ReplacementFile() { Discard(); }

bool ReplacementFile::Fail(int error) {
  if (error_ == 0) error_ = error;
  Discard();
  return false;
}

void ReplacementFile::Discard() {
  if (native_->fd >= 0) ::close(native_->fd);
  native_->fd = -1;
  if (!native_->temp_path.empty()) ::unlink(native_->temp_path.c_str());
  native_->temp_path.clear();
}

bool ReplacementFile::Open() {
  timespec started{};
  ::clock_gettime(CLOCK_REALTIME, &started);
  struct stat& existing = native_->existing;
  if (::stat(destination_.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return Fail(EISDIR);
    // A pipe or a device is not a file to replace with a copy.
    if (!S_ISREG(existing.st_mode)) return Fail(EINVAL);
    // The rename would get past a file's own write protection; honour it instead.
    if (::access(destination_.c_str(), W_OK) != 0) return Fail(errno);
    replaces_existing_ = true;
  } else if (errno != ENOENT) {
    return Fail(errno);
  } else if (struct stat link{}; ::lstat(destination_.c_str(), &link) == 0) {
    return Fail(ENOENT);  // a link to nowhere: replacing it would lose the link
  }

  const std::string folder = FolderOrCurrent(destination_);
  RemoveLeftovers(folder, started);

  // A new file is created as any new file is (the umask, a folder's default access list); a
  // replacement starts private and gets the old file's rights before it holds any data.
  const mode_t mode = replaces_existing_ ? 0600 : 0666;
  int fd = -1;
  // The name is given through /proc/self/fd: without it (a bare chroot) only root could name
  // the file, so the copy could never be put in place.
  if (temporary_ == TemporaryFile::kUnnamedWherePossible && ::access("/proc/self/fd", X_OK) == 0) {
    fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd >= 0) {
      native_->unnamed = true;
      // Held until the commit, so the name the file gets on the way is not taken for a leftover.
      ::flock(fd, LOCK_EX | LOCK_NB);
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      folder_refused_ = errno == EACCES || errno == EPERM;
      return Fail(errno);
    }
  }
  if (fd < 0) {
    fd = CreateNamed(folder, mode, native_->temp_path);
    if (fd < 0) {
      folder_refused_ = errno == EACCES || errno == EPERM;
      native_->temp_path.clear();
      return Fail(errno);
    }
  }
  native_->fd = fd;

  if (replaces_existing_) {
    if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
      // Only root may give a file away; keeping the group is still worth a try. Either way the
      // file stays writable by whoever could write the old one.
      [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
    }
    if (::fchmod(fd, existing.st_mode & 07777) != 0) return Fail(errno);
    if (!CopyAttributes(destination_, fd)) return Fail(errno);
  }
  return true;
}

bool ReplacementFile::MayWriteInPlaceInstead() const {
  return folder_refused_ && replaces_existing_ && !in_place_;
}

bool ReplacementFile::OpenInPlace() {
  if (!MayWriteInPlaceInstead()) return Fail(error_ != 0 ? error_ : EINVAL);
  const int fd = ::open(destination_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Fail(errno);
  native_->fd = fd;
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) return Fail(errno);
  if (!S_ISREG(opened.st_mode)) return Fail(EINVAL);
  in_place_ = true;
  error_ = 0;
  return true;
}

std::int64_t ReplacementFile::Write(const char* data, std::size_t size) {
  for (;;) {
    const ssize_t written = ::write(native_->fd, data, size);
    if (written >= 0 || errno != EINTR) return written;
  }
}

bool ReplacementFile::WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const std::int64_t written = Write(data, size);
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return Fail(errno);
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

void ReplacementFile::WriteBehind(std::uint64_t written, std::uint64_t chunk) {
  const auto end = static_cast<off_t>(written);
  const auto length = static_cast<off_t>(chunk);
  if (end < length) return;
  ::sync_file_range(native_->fd, end - length, length, SYNC_FILE_RANGE_WRITE);
  if (end >= 2 * length) {
    ::sync_file_range(
        native_->fd, end - 2 * length, length,
        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
  }
}

std::optional<std::uint64_t> ReplacementFile::WrittenSize() const {
  struct stat info {};
  if (::fstat(native_->fd, &info) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

bool ReplacementFile::Commit(bool flush) {
  Native& native = *native_;
  if (native.fd < 0) return Fail(EBADF);
  if (flush && ::fsync(native.fd) != 0) return Fail(errno);
  if (in_place_) {
    const int fd = native.fd;
    native.fd = -1;
    return ::close(fd) == 0 || Fail(errno);
  }

  bool placed_new = false;  // the destination's name is ours alone
  if (!replaces_existing_) {
    if (native.unnamed ? !LinkUnnamed(native.fd, destination_)
                       : !RenameNoReplace(native.temp_path, destination_)) {
      return Fail(errno);
    }
    native.temp_path.clear();
    placed_new = true;
  } else {
    if (native.unnamed) {
      // rename() needs a name to move; the file gets one only now that it is complete.
      std::string named;
      for (int attempt = 0; attempt < 100; ++attempt) {
        named = RandomTemporaryName(FolderOrCurrent(destination_));
        if (LinkUnnamed(native.fd, named)) break;
        if (errno != EEXIST) return Fail(errno);
        named.clear();
      }
      if (named.empty()) return Fail(EEXIST);
      native.temp_path = named;
    }
    if (::rename(native.temp_path.c_str(), destination_.c_str()) != 0) return Fail(errno);
    native.temp_path.clear();
  }

  // Closed only now, so the lock covers the temporary file's name for as long as it has one. A
  // failed close can still mean lost data (network file systems report late).
  const int fd = native.fd;
  native.fd = -1;
  if (::close(fd) != 0) {
    const int error = errno;
    if (placed_new) ::unlink(destination_.c_str());
    return Fail(error);
  }
  if (flush && !FlushFolderOf(destination_)) return Fail(errno);
  return true;
}

}  // namespace tarnwick
