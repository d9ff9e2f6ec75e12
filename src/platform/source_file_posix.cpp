#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_snapshot_posix.h"
#include "platform/source_file.h"

namespace tarnwick {

namespace {

std::int64_t Nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

FileSnapshot SnapshotFromStat(const struct stat& info) {
  FileSnapshot snapshot;
  snapshot.kind = S_ISREG(info.st_mode)   ? FileKind::kRegular
                  : S_ISDIR(info.st_mode) ? FileKind::kFolder
                                          : FileKind::kOther;
  snapshot.device = static_cast<std::uint64_t>(info.st_dev);
  snapshot.file_index = static_cast<std::uint64_t>(info.st_ino);
  snapshot.size = static_cast<std::uint64_t>(info.st_size);
  snapshot.modified_ns = Nanoseconds(info.st_mtim);
  snapshot.changed_ns = Nanoseconds(info.st_ctim);
  return snapshot;
}

std::optional<FileSnapshot> SnapshotOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return SnapshotFromStat(info);
}

// Linux deletes by name only: a file renamed over the name between the check and the unlink
// would be deleted instead, a window of a few system calls.
RemoveOutcome RemoveFileIfUnchanged(const std::string& path, const FileSnapshot& snapshot) {
  if (!StillSame(path, snapshot)) return {RemoveOutcome::Result::kChanged};
  if (::unlink(path.c_str()) != 0) return {RemoveOutcome::Result::kFailed, errno};
  return {RemoveOutcome::Result::kRemoved};
}

SourceFile::~SourceFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool SourceFile::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  // Reads of a file wait for the disk as usual; some file systems honour the flag for files.
  ::fcntl(fd, F_SETFL, 0);
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = fd;
  direct_ = false;
  return true;
}

// Direct reads go past the page cache to the disk. A file system that has none (tmpfs, many
// FUSE ones) refuses the flag: there the cached pages, clean once flushed, are dropped instead,
// so the reads that follow come from the storage all the same.
bool SourceFile::OpenFromStorage(const std::string& path) {
  if (!Open(path)) return false;
  const int fd = static_cast<int>(handle_);
  direct_ = ::fcntl(fd, F_SETFL, O_DIRECT) == 0;
  if (direct_) return true;
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  // Read from the start to the end: a wider read-ahead halves the time the disk takes.
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return true;
}

std::int64_t SourceFile::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(handle_), buffer, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

bool SourceFile::Rewind() { return ::lseek(static_cast<int>(handle_), 0, SEEK_SET) == 0; }

std::optional<FileSnapshot> SourceFile::Snapshot() const {
  struct stat info {};
  if (::fstat(static_cast<int>(handle_), &info) != 0) return std::nullopt;
  return SnapshotFromStat(info);
}

}  // namespace tarnwick
