#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

#include "platform/file_snapshot_linux.h"
#include "platform/replacement_steps.h"
#include "platform/temporary_files_linux.h"

namespace tarnwick {

struct ReplacementFile::Native {
  int fd = -1;
  bool unnamed = false;   // O_TMPFILE: no name until it is complete
  std::string temp_path;  // the temporary file's name while it has one
  RemovedOnStop removed_on_stop;
  struct stat existing {};  // the file to replace, whose rights the new one gets

  void Name(std::string path) {
    temp_path = std::move(path);
    removed_on_stop.Watch(temp_path);
  }
  void Unname() {
    temp_path.clear();
    removed_on_stop.Forget();
  }
};

void ReplacementFile::NativeDeleter::operator()(Native* native) const {
  steps::Discard(*native);
  delete native;
}

namespace {

constexpr char kAccessAcl[] = "system.posix_acl_access";

// Closes without disturbing the errno of the failure being reported.
void CloseQuietly(int fd) {
  const int error = errno;
  ::close(fd);
  errno = error;
}

// The errors of a file system that cannot store what it was asked to (FAT has no modes,
// owners, access lists or extended attributes).
bool CannotStore(int error) { return error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP; }

// The errors of a file system that cannot flush (a folder, on some).
bool CannotFlush(int error) { return CannotStore(error) || error == EINVAL; }

// Gives the unnamed file open as `fd` the name `path`; fails with EEXIST when it is taken.
int LinkUnnamed(int fd, const std::string& path) {
  char own[64];
  std::snprintf(own, sizeof own, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, own, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
  const int error = errno;
  if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return errno == EEXIST ? EEXIST : error;
}

// Renames `from` to `to` unless `to` exists; EEXIST when it does. `named`: it failed, but `to`
// has the name all the same.
int RenameNoReplace(const std::string& from, const std::string& to, bool& named) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  // A file system without the flag: a hard link is just as exclusive.
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) == 0) return 0;
    // Two names for one file would stay: the new one is taken back.
    const int error = errno;
    named = ::unlink(to.c_str()) != 0;
    return error;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
  // Nor hard links (FAT): only a check just before the rename is left.
  struct stat taken {};
  if (::lstat(to.c_str(), &taken) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool IsCopiedAttribute(std::string_view name) {
  return (name.substr(0, 5) == "user." && name != kTemporaryMark) || name == kAccessAcl;
}

// The names of the attributes of `path`: none where the file system keeps none.
int ReadList(const std::string& path, std::vector<char>& names) {
  for (;;) {
    const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    if (size < 0) return CannotStore(errno) ? 0 : errno;
    names.resize(static_cast<std::size_t>(size));
    if (size == 0) return 0;
    const ssize_t got = ::listxattr(path.c_str(), names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<std::size_t>(got));
      return 0;
    }
    if (errno != ERANGE) return errno;
  }
}

// The value of one attribute; ENODATA when it went meanwhile.
int ReadAttribute(const std::string& path, const char* name, std::vector<char>& value) {
  for (;;) {
    ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
    if (size < 0) return errno;
    value.resize(static_cast<std::size_t>(size));
    size = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (size >= 0) {
      value.resize(static_cast<std::size_t>(size));
      return 0;
    }
    if (errno != ERANGE) return errno;
  }
}

// Gives the file open as `fd` the access control list and user attributes of the file at
// `path`, and no access control list when that has none (a folder's default list would
// otherwise give the new file rights the old one did not have).
int CopyAttributes(const std::string& path, int fd) {
  std::vector<char> names;
  if (const int error = ReadList(path, names)) return error;
  bool has_acl = false;
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    if (!IsCopiedAttribute(name)) continue;
    std::vector<char> value;
    const bool acl = std::string_view(name) == kAccessAcl;
    if (const int error = ReadAttribute(path, name, value)) {
      // Gone meanwhile; or a user attribute this program may not read, which is not worth a
      // failed copy. The access list decides who may read the file: without it, no copy.
      if (error == ENODATA || (!acl && (error == EACCES || error == EPERM || error == E2BIG))) {
        continue;
      }
      return error;
    }
    if (::fsetxattr(fd, name, value.data(), value.size(), 0) != 0) {
      // Not kept there: the list the new file would get from its folder goes below, and its
      // mode is never wider than the old one's.
      if (CannotStore(errno)) continue;
      return errno;
    }
    if (acl) has_acl = true;
  }
  if (!has_acl && ::fremovexattr(fd, kAccessAcl) != 0 && errno != ENODATA && !CannotStore(errno)) {
    return errno;
  }
  return 0;
}

// The old file's permission bits. A file system that stores none (FAT gives every file the same)
// refuses to set them; the new file is then taken as it is, as long as it grants nobody more
// than the old one did.
int CopyMode(int fd, const struct stat& existing) {
  const mode_t wanted = existing.st_mode & 07777;
  if (::fchmod(fd, wanted) == 0) return 0;
  if (!CannotStore(errno) && errno != EPERM) return errno;
  const int refused = errno;
  struct stat now {};
  if (::fstat(fd, &now) != 0) return errno;
  return (now.st_mode & 07777 & ~wanted) != 0 ? refused : 0;
}

void CopyOwner(int fd, const struct stat& existing) {
  if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
    // Only root may give a file away; keeping the group is still worth a try. Either way the
    // file stays writable by whoever could write the old one.
    [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
  }
}

// Gives an unnamed file a temporary name, which rename() needs; marked, so that a crash right
// now leaves a leftover the next write can recognise.
int NameUnnamed(ReplacementFile::Native& native, const std::string& folder) {
  MarkTemporary(native.fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string named = RandomTemporaryName(folder);
    const int error = LinkUnnamed(native.fd, named);
    if (error == 0) {
      native.Name(named);
      return 0;
    }
    if (error != EEXIST) return error;
  }
  return EEXIST;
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

namespace steps {

NativePointer NewNative() { return NativePointer(new Native); }

// A symbolic link to an existing file is written through, as writing in place would.
std::string ResolveDestination(const std::string& path) {
  struct stat link_info {};
  if (::lstat(path.c_str(), &link_info) != 0 || !S_ISLNK(link_info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

std::int64_t Now() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

int LookAtDestination(Native& native, const std::string& destination,
                      std::optional<FileSnapshot>& existing) {
  existing.reset();
  struct stat& info = native.existing;
  if (::stat(destination.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return EISDIR;
    // A pipe or a device is not a file to replace with a copy.
    if (!S_ISREG(info.st_mode)) return EINVAL;
    // The rename would get past a file's own write protection; honour it instead.
    if (::access(destination.c_str(), W_OK) != 0) return errno;
    existing = SnapshotFromStat(info, StableIdentityAt(destination));
    return 0;
  }
  if (errno != ENOENT) return errno;
  // A link to nowhere: replacing it would lose the link.
  struct stat link {};
  if (::lstat(destination.c_str(), &link) == 0) return ENOENT;
  return errno == ENOENT ? 0 : errno;
}

void RemoveLeftovers(const std::string& folder, std::int64_t started) {
  ::tarnwick::RemoveLeftovers(folder, timespec{static_cast<time_t>(started / 1'000'000'000),
                                               static_cast<long>(started % 1'000'000'000)});
}

// An append-only folder (chattr +a) takes new names but never lets one go: a temporary file
// named there could neither be renamed over the destination nor removed again.
bool KeepsEveryName(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  const bool keeps = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0;
  ::close(fd);
  return keeps;
}

int CreateUnnamed(Native& native, const std::string& folder, bool replacing) {
  // The name is given through /proc/self/fd: without it (a bare chroot) only root could name
  // the file, so the copy could never be put in place.
  if (::access("/proc/self/fd", X_OK) != 0) return kNoUnnamedFile;
  // A new file is created as any new file is (the umask, a folder's default access list); a
  // replacement starts private and gets the old file's rights before it holds any data.
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, replacing ? 0600 : 0666);
  if (fd < 0) {
    return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? kNoUnnamedFile : errno;
  }
  // Held until the commit, so the name the file gets on the way is not taken for a leftover.
  ::flock(fd, LOCK_EX | LOCK_NB);
  native.fd = fd;
  native.unnamed = true;
  return 0;
}

int CreateNamed(Native& native, const std::string& folder, bool replacing) {
  Result<NamedTemporary> made = CreateNamedTemporary(folder, replacing ? 0600 : 0666);
  if (!made) return made.Error().code;
  native.fd = made->fd;
  native.unnamed = false;
  native.Name(std::move(made->path));
  return 0;
}

bool IsOpen(const Native& native) { return native.fd >= 0; }

int GiveRightsOfReplaced(Native& native, const std::string& destination) {
  CopyOwner(native.fd, native.existing);
  if (const int error = CopyMode(native.fd, native.existing)) return error;
  return CopyAttributes(destination, native.fd);
}

int CreateInPlace(Native& native, const std::string& destination) {
  native.fd = ::open(destination.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  return native.fd < 0 ? errno : 0;
}

int OpenInPlace(Native& native, const std::string& destination, const FileSnapshot& expected) {
  const int fd = ::open(destination.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat opened {};
  int error = 0;
  if (::fstat(fd, &opened) != 0) {
    error = errno;
  } else if (!S_ISREG(opened.st_mode)) {
    error = EINVAL;
  } else if (!SnapshotFromStat(opened, StableIdentityOf(fd)).SameFileAs(expected)) {
    error = kDestinationReplacedMeanwhile;
  } else {
    ::fcntl(fd, F_SETFL, 0);  // a plain file's writes wait for the disk as usual
    native.fd = fd;
    return 0;
  }
  ::close(fd);
  return error;
}

int Write(Native& native, const char* data, std::size_t size, std::size_t& stored) {
  for (;;) {
    const ssize_t written = ::write(native.fd, data, size);
    if (written >= 0) {
      stored = static_cast<std::size_t>(written);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

int ReadAt(Native& native, char* buffer, std::size_t size, std::uint64_t offset, std::size_t& got) {
  for (;;) {
    const ssize_t read = ::pread(native.fd, buffer, size, static_cast<off_t>(offset));
    if (read >= 0) {
      got = static_cast<std::size_t>(read);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

int WriteAt(Native& native, const char* data, std::size_t size, std::uint64_t offset) {
  while (size > 0) {
    const ssize_t written = ::pwrite(native.fd, data, size, static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;
    data += written;
    size -= static_cast<std::size_t>(written);
    offset += static_cast<std::uint64_t>(written);
  }
  return 0;
}

int WriteBehind(Native& native, std::uint64_t written, std::uint64_t chunk) {
  const auto end = static_cast<off_t>(written);
  const auto length = static_cast<off_t>(chunk);
  if (end < length) return 0;
  int result = ::sync_file_range(native.fd, end - length, length, SYNC_FILE_RANGE_WRITE);
  if (result == 0 && end >= 2 * length) {
    // The wait reports a write the disk failed, and the kernel reports it only once.
    result = ::sync_file_range(
        native.fd, end - 2 * length, length,
        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
  }
  if (result == 0 || CannotFlush(errno) || errno == ESPIPE) return 0;
  return errno;
}

int StoredSize(Native& native, std::uint64_t& size) {
  struct stat info {};
  if (::fstat(native.fd, &info) != 0) return errno;
  size = static_cast<std::uint64_t>(info.st_size);
  return 0;
}

int SetLength(Native& native, std::uint64_t size) {
  return ::ftruncate(native.fd, static_cast<off_t>(size)) == 0 ? 0 : errno;
}

int Flush(Native& native) {
  if (::fsync(native.fd) == 0 || CannotFlush(errno)) return 0;
  return errno;
}

int Snapshot(Native& native, FileSnapshot& snapshot) {
  struct stat info {};
  if (::fstat(native.fd, &info) != 0) return errno;
  snapshot = SnapshotFromStat(info, StableIdentityOf(native.fd));
  return 0;
}

int PlaceNew(Native& native, const std::string& destination, bool& named) {
  const int error = native.unnamed ? LinkUnnamed(native.fd, destination)
                                   : RenameNoReplace(native.temp_path, destination, named);
  if (error != 0) return error;
  native.Unname();
  UnmarkTemporary(native.fd);
  return 0;
}

int PlaceOver(Native& native, const std::string& folder, const std::string& destination) {
  if (native.unnamed && native.temp_path.empty()) {
    if (const int error = NameUnnamed(native, folder)) return error;
  }
  if (::rename(native.temp_path.c_str(), destination.c_str()) != 0) return errno;
  native.Unname();
  UnmarkTemporary(native.fd);
  return 0;
}

bool FolderRefusedRename(int error) { return error == EPERM || error == EACCES; }

bool FolderRefusedNewFile(int error) { return error == EPERM || error == EACCES; }

// fsync of a file "does not necessarily ensure that the entry in the directory containing the
// file has also reached disk" (fsync(2)): the folder is flushed too. A folder one may write but
// not read (a drop box) cannot be opened for that: then the whole volume is, which includes it.
int FlushPlacement(Native& native, const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != EACCES && errno != EPERM) return errno;
    return ::syncfs(native.fd) == 0 ? 0 : errno;
  }
  const int error = ::fsync(fd) == 0 || CannotFlush(errno) ? 0 : errno;
  CloseQuietly(fd);
  return error;
}

int Close(Native& native) {
  const int fd = native.fd;
  native.fd = -1;
  return ::close(fd) == 0 ? 0 : errno;
}

int RemoveName(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

void Discard(Native& native) {
  if (native.fd >= 0) ::close(native.fd);
  native.fd = -1;
  if (!native.temp_path.empty()) ::unlink(native.temp_path.c_str());
  native.Unname();
  native.unnamed = false;
}

bool IsNameTaken(int error) { return error == EEXIST; }
int NameTakenError() { return EEXIST; }
int BadHandleError() { return EBADF; }
int DiskFullError() { return ENOSPC; }
int NotPermittedError() { return EPERM; }
int ShortReadError() { return EIO; }

}  // namespace steps

}  // namespace tarnwick
