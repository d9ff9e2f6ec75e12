#include "copy/byte_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/replacement_file.h"

namespace tarnwick {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

class ProgressScope {
 public:
  ProgressScope(CopyProgress* progress, std::uint64_t total) : progress_(progress) {
    if (progress_ != nullptr) progress_->CopyStarted(total);
  }
  ~ProgressScope() {
    if (progress_ != nullptr) progress_->CopyFinished();
  }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
  // False when the watcher wants the copy stopped.
  bool Report(std::uint64_t bytes) { return progress_ == nullptr || progress_->BlockCopied(bytes); }

 private:
  CopyProgress* progress_;
};

// A copy that will be flushed is sent to the disk as it goes, one chunk behind, so the final
// flush is short and progress follows the disk rather than the page cache.
constexpr std::uint64_t kWriteBehind = 4u << 20;

void WriteBehind(int fd, std::uint64_t copied) {
  const auto chunk = static_cast<off_t>(kWriteBehind);
  const auto end = static_cast<off_t>(copied);
  ::sync_file_range(fd, end - chunk, chunk, SYNC_FILE_RANGE_WRITE);
  if (end >= 2 * chunk) {
    ::sync_file_range(
        fd, end - 2 * chunk, chunk,
        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
  }
}

bool SameFile(const std::string& source, const std::string& destination) {
  std::error_code error;
  return std::filesystem::equivalent(source, destination, error) && !error;
}

}  // namespace

CopyResult CopyFileBytes(const std::string& source, const std::string& destination,
                         const ByteCopyOptions& options) {
  struct stat source_info {};
  if (::stat(source.c_str(), &source_info) != 0 || S_ISDIR(source_info.st_mode)) {
    return CopyResult::kSourceMissing;
  }
  // A pipe or a device could block for ever or never end.
  if (!S_ISREG(source_info.st_mode)) return CopyResult::kFailed;
  if (SameFile(source, destination)) return CopyResult::kFailed;

  const FileDescriptor input(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (input.Get() < 0) return CopyResult::kFailed;

  ReplacementFile output(destination);
  if (!output.Open()) return CopyResult::kFailed;

  const BlockWriter write_block = options.write_block != nullptr ? options.write_block : &::write;
  ProgressScope progress(options.progress, static_cast<std::uint64_t>(source_info.st_size));
  // A replaced file is gone once the rename is done, so its successor must be on disk first.
  const bool flush = options.for_move || output.ReplacesExistingFile();
  char buffer[kCopyBlockSize];
  std::uint64_t copied = 0;
  for (;;) {
    const ssize_t got = ::read(input.Get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return CopyResult::kFailed;
    if (got == 0) break;
    ssize_t written;
    do {
      written = write_block(output.Descriptor(), buffer, static_cast<std::size_t>(got));
    } while (written < 0 && errno == EINTR);
    if (written != got) return CopyResult::kFailed;  // a short write loses bytes
    copied += static_cast<std::uint64_t>(got);
    if (flush && copied % kWriteBehind == 0) WriteBehind(output.Descriptor(), copied);
    if (!progress.Report(copied)) return CopyResult::kCancelled;
  }

  if (options.for_move) {
    // Only a copy as long as the source is now may stand in for it.
    struct stat written_info {};
    if (::fstat(output.Descriptor(), &written_info) != 0 ||
        ::fstat(input.Get(), &source_info) != 0 ||
        static_cast<std::uint64_t>(written_info.st_size) != copied ||
        source_info.st_size != written_info.st_size) {
      return CopyResult::kFailed;
    }
  }
  return output.Commit(flush) ? CopyResult::kCompleted : CopyResult::kFailed;
}

}  // namespace tarnwick
