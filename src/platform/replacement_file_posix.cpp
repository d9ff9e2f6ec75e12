#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

#include "platform/file_snapshot_posix.h"
#include "platform/path_text.h"
#include "platform/replacement_file.h"
#include "platform/temporary_files_posix.h"

namespace tarnwick {

struct ReplacementFile::Native {
  int fd = -1;
  bool unnamed = false;   // O_TMPFILE: no name until it is complete
  std::string temp_path;  // the temporary file's name while it has one
  RemovedOnStop removed_on_stop;
  struct stat existing {};
  std::uint64_t written = 0;  // bytes written from the start

  void Name(std::string path) {
    temp_path = std::move(path);
    removed_on_stop.Watch(temp_path);
  }
  void Unname() {
    temp_path.clear();
    removed_on_stop.Forget();
  }
};

namespace {

constexpr char kAccessAcl[] = "system.posix_acl_access";
constexpr std::size_t kInPlaceChunk = 1u << 20;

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

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// An append-only folder (chattr +a) takes new names but never lets one go: a temporary file
// named there could neither be renamed over the destination nor removed again.
bool FolderKeepsEveryName(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  const bool keeps = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0;
  ::close(fd);
  return keeps;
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

// The errors of a file system that cannot store what it was asked to (FAT has no modes, owners,
// access lists or extended attributes).
bool CannotStore(int error) { return error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP; }

bool IsCopiedAttribute(std::string_view name) {
  return (name.substr(0, 5) == "user." && name != kTemporaryMark) || name == kAccessAcl;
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

// The value of one attribute; nothing when it went meanwhile.
std::optional<std::vector<char>> ReadAttribute(const std::string& path, const char* name) {
  std::vector<char> value;
  for (;;) {
    ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
    if (size < 0) return std::nullopt;
    value.resize(static_cast<std::size_t>(size));
    size = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (size >= 0) {
      value.resize(static_cast<std::size_t>(size));
      return value;
    }
    if (errno != ERANGE) return std::nullopt;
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
    const std::optional<std::vector<char>> value = ReadAttribute(path, name);
    if (!value) continue;
    if (::fsetxattr(fd, name, value->data(), value->size(), 0) != 0) {
      if (CannotStore(errno)) continue;
      return false;
    }
    if (std::string_view(name) == kAccessAcl) has_acl = true;
  }
  if (!has_acl) ::fremovexattr(fd, kAccessAcl);
  return true;
}

// The old file's permission bits. A file system that stores none (FAT gives every file the same)
// refuses to set them; the new file is then taken as it is, as long as it grants nobody more
// than the old one did.
bool CopyMode(int fd, const struct stat& existing) {
  const mode_t wanted = existing.st_mode & 07777;
  if (::fchmod(fd, wanted) == 0) return true;
  if (!CannotStore(errno) && errno != EPERM) return false;
  const int refused = errno;
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  if ((now.st_mode & 07777 & ~wanted) != 0) {
    errno = refused;
    return false;
  }
  return true;
}

void CopyOwner(int fd, const struct stat& existing) {
  if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
    // Only root may give a file away; keeping the group is still worth a try. Either way the
    // file stays writable by whoever could write the old one.
    [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
  }
}

// Writes all of `size` bytes at `offset`; false with errno set.
bool WriteAllAt(int fd, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t written = ::pwrite(fd, data, size, offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
    offset += written;
  }
  return true;
}

// Copies the first `size` bytes of `from` over the start of `to`.
bool CopyContents(int from, int to, std::uint64_t size) {
  std::vector<char> buffer(kInPlaceChunk);
  for (std::uint64_t done = 0; done < size;) {
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(size - done, kInPlaceChunk));
    const ssize_t got = ::pread(from, buffer.data(), wanted, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got == 0) errno = EIO;  // shorter than it was written
      return false;
    }
    if (!WriteAllAt(to, buffer.data(), static_cast<std::size_t>(got), static_cast<off_t>(done))) {
      return false;
    }
    done += static_cast<std::uint64_t>(got);
  }
  return true;
}

// What is at the destination before the write: 0 and whether a file is there to replace, or
// the error a write in place would meet too.
int LookAtDestination(const std::string& destination, struct stat& existing, bool& exists) {
  exists = false;
  if (::stat(destination.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return EISDIR;
    // A pipe or a device is not a file to replace with a copy.
    if (!S_ISREG(existing.st_mode)) return EINVAL;
    // The rename would get past a file's own write protection; honour it instead.
    if (::access(destination.c_str(), W_OK) != 0) return errno;
    exists = true;
    return 0;
  }
  if (errno != ENOENT) return errno;
  // A link to nowhere: replacing it would lose the link.
  if (struct stat link{}; ::lstat(destination.c_str(), &link) == 0) return ENOENT;
  return 0;
}

// A file without a name in `folder`: the fd, -1 with errno set when the folder refuses it, or
// -1 with errno 0 where the file system (or a missing /proc) offers none.
int OpenUnnamed(const std::string& folder, mode_t mode) {
  // The name is given through /proc/self/fd: without it (a bare chroot) only root could name
  // the file, so the copy could never be put in place.
  if (::access("/proc/self/fd", X_OK) != 0) {
    errno = 0;
    return -1;
  }
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  if (fd >= 0) {
    // Held until the commit, so the name the file gets on the way is not taken for a leftover.
    ::flock(fd, LOCK_EX | LOCK_NB);
  } else if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
    errno = 0;
  }
  return fd;
}

// Opens the destination to be written over in place, if it is still the file `expected`: the
// fd, or -1 with `error` set (kDestinationReplacedMeanwhile when the name leads to another file).
int OpenOver(const std::string& destination, const struct stat& expected, int& error) {
  const int fd = ::open(destination.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) {
    error = errno;
  } else if (!S_ISREG(opened.st_mode)) {
    error = EINVAL;
  } else if (!SameFile(opened, expected)) {
    error = kDestinationReplacedMeanwhile;
  } else {
    ::fcntl(fd, F_SETFL, 0);  // a plain file's writes wait for the disk as usual
    return fd;
  }
  ::close(fd);
  return -1;
}

// Cuts the file open as `fd` to `size`, flushes it when asked and closes it; false with errno.
bool FinishInPlace(int fd, std::uint64_t size, bool flush) {
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0 || (flush && ::fsync(fd) != 0)) {
    CloseQuietly(fd);
    return false;
  }
  return ::close(fd) == 0;
}

// Where the folder refuses to let a file be renamed over the destination (a shared sticky
// folder, a security module) but the destination may be written: the temporary file's contents
// are written over it, from its start, and cut to length. The snapshot of the file written, or
// nothing with `error` set.
std::optional<FileSnapshot> WriteOverFromTemporary(ReplacementFile::Native& native,
                                                   const std::string& destination, bool flush,
                                                   int& error) {
  const int fd = OpenOver(destination, native.existing, error);
  if (fd < 0) return std::nullopt;
  struct stat written {};
  if (!CopyContents(native.fd, fd, native.written) || ::fstat(fd, &written) != 0) {
    error = errno;
    CloseQuietly(fd);
    return std::nullopt;
  }
  if (!FinishInPlace(fd, native.written, flush)) {
    error = errno;
    return std::nullopt;
  }
  written.st_size = static_cast<off_t>(native.written);
  return SnapshotFromStat(written);
}

// Gives the new file the destination's name when nothing had it at the start; EEXIST when a
// file took it meanwhile.
bool PlaceNew(ReplacementFile::Native& native, const std::string& destination) {
  if (native.unnamed ? !LinkUnnamed(native.fd, destination)
                     : !RenameNoReplace(native.temp_path, destination)) {
    return false;
  }
  native.Unname();
  UnmarkTemporary(native.fd);
  return true;
}

// Gives an unnamed file a temporary name, which rename() needs; marked, so that a crash right
// now leaves a leftover the next write can recognise.
bool NameUnnamed(ReplacementFile::Native& native, const std::string& folder) {
  MarkTemporary(native.fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string named = RandomTemporaryName(folder);
    if (LinkUnnamed(native.fd, named)) {
      native.Name(named);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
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

ReplacementFile::ReplacementFile(std::string destination, TemporaryFile temporary,
                                 ExistingFile existing)
    : destination_(ResolveLink(destination)),
      temporary_(temporary),
      existing_(existing),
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
  native_->Unname();
}

bool ReplacementFile::Open() {
  timespec started{};
  ::clock_gettime(CLOCK_REALTIME, &started);
  Native& native = *native_;
  bool exists = false;
  if (const int error = LookAtDestination(destination_, native.existing, exists); error != 0) {
    return Fail(error);
  }
  if (exists && existing_ == ExistingFile::kKeep) return Fail(EEXIST);
  replaces_existing_ = exists;

  const std::string folder = FolderOrCurrent(destination_);
  RemoveLeftovers(folder, started);
  const bool keeps_names = FolderKeepsEveryName(folder);
  if (keeps_names && replaces_existing_) {
    folder_refused_ = true;  // only an overwrite in place leaves no name behind there
    return Fail(EPERM);
  }

  // A new file is created as any new file is (the umask, a folder's default access list); a
  // replacement starts private and gets the old file's rights before it holds any data.
  const mode_t mode = replaces_existing_ ? 0600 : 0666;
  errno = 0;
  int fd = temporary_ == TemporaryFile::kUnnamedWherePossible ? OpenUnnamed(folder, mode) : -1;
  if (fd < 0 && errno == 0) {
    if (keeps_names) return OpenNewInPlace();
    std::string path;
    fd = CreateNamedTemporary(folder, mode, path);
    if (fd >= 0) native.Name(path);
  } else if (fd >= 0) {
    native.unnamed = true;
  }
  if (fd < 0) {
    folder_refused_ = errno == EACCES || errno == EPERM;
    return Fail(errno);
  }
  native.fd = fd;

  if (replaces_existing_) {
    CopyOwner(fd, native.existing);
    if (!CopyMode(fd, native.existing) || !CopyAttributes(destination_, fd)) return Fail(errno);
  }
  return true;
}

// A new file in a folder that never lets a name go again: written under its own name at once,
// as a plain copy would, since a temporary name there could never be removed.
bool ReplacementFile::OpenNewInPlace() {
  Native& native = *native_;
  native.fd =
      ::open(destination_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (native.fd < 0 || ::fstat(native.fd, &native.existing) != 0) return Fail(errno);
  in_place_ = true;
  return true;
}

bool ReplacementFile::NameTaken() const { return error_ == EEXIST; }

bool ReplacementFile::MayWriteInPlaceInstead() const {
  return folder_refused_ && replaces_existing_ && !in_place_;
}

bool ReplacementFile::OpenInPlace() {
  if (!MayWriteInPlaceInstead()) return Fail(error_ != 0 ? error_ : EINVAL);
  Native& native = *native_;
  // Not emptied: its old bytes go only as the new ones come.
  int error = 0;
  native.fd = OpenOver(destination_, native.existing, error);
  if (native.fd < 0) return Fail(error);
  native.written = 0;
  in_place_ = true;
  error_ = 0;
  return true;
}

std::int64_t ReplacementFile::Write(const char* data, std::size_t size) {
  for (;;) {
    const ssize_t written = ::write(native_->fd, data, size);
    if (written > 0) native_->written += static_cast<std::uint64_t>(written);
    if (written >= 0) return written;
    if (errno != EINTR) {
      if (error_ == 0) error_ = errno;
      return written;
    }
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
  const auto size = static_cast<std::uint64_t>(info.st_size);
  // Written over in place, the old file's tail is still there until the commit cuts it.
  return in_place_ ? std::min(size, native_->written) : size;
}

bool ReplacementFile::Commit(bool flush) {
  Native& native = *native_;
  if (native.fd < 0) return Fail(EBADF);
  if (in_place_) return CommitInPlace(flush);
  if (flush && ::fsync(native.fd) != 0) return Fail(errno);

  bool placed_new = false;  // the destination's name is ours alone
  if (!replaces_existing_) {
    if (!PlaceNew(native, destination_)) return Fail(errno);
    placed_new = true;
  } else {
    struct stat now {};
    if (::stat(destination_.c_str(), &now) != 0) {
      // Gone meanwhile: nothing to lose there, but no file that takes the name is replaced.
      if (errno != ENOENT || !PlaceNew(native, destination_)) return Fail(errno);
      placed_new = true;
    } else if (!SameFile(now, native.existing)) {
      return Fail(kDestinationReplacedMeanwhile);
    } else if (!ReplaceExisting(flush)) {
      return false;
    }
  }
  if (in_place_) return true;  // the folder refused the rename: written over in place instead
  return Close(flush, placed_new);
}

bool ReplacementFile::ReplaceExisting(bool flush) {
  Native& native = *native_;
  const std::string folder = FolderOrCurrent(destination_);
  if (native.unnamed && !NameUnnamed(native, folder)) return Fail(errno);
  if (::rename(native.temp_path.c_str(), destination_.c_str()) == 0) {
    native.Unname();
    UnmarkTemporary(native.fd);
    return true;
  }
  if (errno != EPERM && errno != EACCES) return Fail(errno);
  int error = 0;
  const std::optional<FileSnapshot> written =
      WriteOverFromTemporary(native, destination_, flush, error);
  if (!written) return Fail(error);
  Discard();
  committed_ = written;
  in_place_ = true;
  return true;
}

bool ReplacementFile::CommitInPlace(bool flush) {
  Native& native = *native_;
  struct stat opened {
  }, named{};
  if (::fstat(native.fd, &opened) != 0) return Fail(errno);
  // Someone saved a new version under the name meanwhile: ours went into the old file, which
  // is not where the copy was to be.
  if (::stat(destination_.c_str(), &named) != 0 || !SameFile(named, opened)) {
    return Fail(kDestinationReplacedMeanwhile);
  }
  const int fd = native.fd;
  native.fd = -1;
  if (!FinishInPlace(fd, native.written, flush)) return Fail(errno);
  opened.st_size = static_cast<off_t>(native.written);
  committed_ = SnapshotFromStat(opened);
  return true;
}

// Closed only now, so the lock covers the temporary file's name for as long as it has one. A
// failed close can still mean lost data (network file systems report late).
bool ReplacementFile::Close(bool flush, bool placed_new) {
  Native& native = *native_;
  struct stat placed {};
  const bool looked = ::fstat(native.fd, &placed) == 0;
  const int fd = native.fd;
  native.fd = -1;
  if (::close(fd) != 0 || !looked) {
    const int error = errno;
    if (placed_new) ::unlink(destination_.c_str());
    return Fail(error);
  }
  if (flush && !FlushFolderOf(destination_)) return Fail(errno);
  committed_ = SnapshotFromStat(placed);
  return true;
}

}  // namespace tarnwick
