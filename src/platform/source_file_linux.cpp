#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_snapshot_linux.h"
#include "platform/source_file.h"

namespace tarnwick {

namespace {

std::int64_t Nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// File systems whose file numbers may change while the file lives: FUSE ones (sshfs numbers a
// file anew after a rename) and network ones, whose numbers come from a server.
bool NumbersFilesForGood(const struct statfs& volume) {
  switch (static_cast<unsigned long>(volume.f_type)) {
    case FUSE_SUPER_MAGIC:
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case V9FS_MAGIC:
    case CEPH_SUPER_MAGIC:
    case AFS_SUPER_MAGIC:
    case CODA_SUPER_MAGIC:
      return false;
    default:
      return true;
  }
}

Result<int> OpenForReading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return SystemError{errno};
  // Reads of a file wait for the disk as usual; some file systems honour the flag for files.
  ::fcntl(fd, F_SETFL, 0);
  return fd;
}

}  // namespace

bool StableIdentityOf(int fd) {
  struct statfs volume {};
  return ::fstatfs(fd, &volume) != 0 || NumbersFilesForGood(volume);
}

bool StableIdentityAt(const std::string& path) {
  struct statfs volume {};
  return ::statfs(path.c_str(), &volume) != 0 || NumbersFilesForGood(volume);
}

FileSnapshot SnapshotFromStat(const struct stat& info, bool stable_identity) {
  FileSnapshot snapshot;
  snapshot.kind = S_ISREG(info.st_mode)   ? FileKind::kRegular
                  : S_ISDIR(info.st_mode) ? FileKind::kFolder
                                          : FileKind::kOther;
  snapshot.device = static_cast<std::uint64_t>(info.st_dev);
  snapshot.file_index = static_cast<std::uint64_t>(info.st_ino);
  snapshot.size = static_cast<std::uint64_t>(info.st_size);
  snapshot.modified_ns = Nanoseconds(info.st_mtim);
  snapshot.changed_ns = Nanoseconds(info.st_ctim);
  snapshot.stable_identity = stable_identity;
  return snapshot;
}

Result<std::optional<FileSnapshot>> LookUp(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // A link to nowhere and a path through a plain file name nothing either.
    if (errno == ENOENT || errno == ENOTDIR) return std::optional<FileSnapshot>();
    return SystemError{errno};
  }
  return std::optional<FileSnapshot>(SnapshotFromStat(info, StableIdentityAt(path)));
}

// Linux deletes by name only: a file renamed over the name between the check and the unlink
// would be deleted instead, a window of a few system calls.
RemoveOutcome RemoveFileIfUnchanged(const std::string& path, const FileSnapshot& snapshot) {
  const Result<std::optional<FileSnapshot>> now = LookUp(path);
  if (!now) return {RemoveOutcome::Result::kFailed, now.Error()};
  if (!*now || !(*now)->UnchangedSince(snapshot)) return {RemoveOutcome::Result::kChanged};
  if (::unlink(path.c_str()) != 0) return {RemoveOutcome::Result::kFailed, SystemError::Last()};
  // A network or FUSE file system may answer for a deletion its server did not make. Where the
  // name cannot be looked at now, the system's word stands.
  const Result<std::optional<FileSnapshot>> after = LookUp(path);
  if (after && *after && (*after)->SameFileAs(**now)) return {RemoveOutcome::Result::kNotGone};
  return {RemoveOutcome::Result::kRemoved};
}

SourceFile::~SourceFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

Result<void> SourceFile::Open(const std::string& path) {
  const Result<int> fd = OpenForReading(path);
  if (!fd) return fd.Error();
  Adopt(*fd, false);
  return {};
}

void SourceFile::Adopt(std::intptr_t handle, bool direct) {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = handle;
  direct_ = direct;
}

// A new open by name, so nothing this process had of the file is reused. Direct reads go past
// the page cache to the disk, and on FUSE and network file systems to the server, which may
// have a newer version than this machine's cache. A file system that has no direct reads
// (tmpfs, some FUSE ones) refuses the flag: there the cached pages, clean once flushed, are
// dropped instead, so the reads that follow come from the storage all the same.
Result<void> SourceFile::OpenFromStorage(const std::string& path) {
  if (Result<void> opened = Open(path); !opened) return opened;
  const int fd = static_cast<int>(handle_);
  direct_ = ::fcntl(fd, F_SETFL, O_DIRECT) == 0;
  if (direct_) return {};
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  // Read from the start to the end: a wider read-ahead halves the time the disk takes.
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return {};
}

// Some file systems take the flag and refuse the reads (EINVAL).
bool SourceFile::ReadThroughCache() {
  const int fd = static_cast<int>(handle_);
  if (!direct_ || ::fcntl(fd, F_SETFL, 0) != 0) return false;
  direct_ = false;
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return true;
}

Result<std::size_t> SourceFile::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(handle_), buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EINTR || (errno == EINVAL && ReadThroughCache())) continue;
    return SystemError::Last();
  }
}

Result<FileSnapshot> SourceFile::Snapshot() const {
  struct stat info {};
  const int fd = static_cast<int>(handle_);
  if (::fstat(fd, &info) != 0) return SystemError::Last();
  return SnapshotFromStat(info, StableIdentityOf(fd));
}

}  // namespace tarnwick
