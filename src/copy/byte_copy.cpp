#include "copy/byte_copy.h"

namespace tarnwick {

namespace {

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

// Where the folder takes no temporary file from us but the file itself may be written, the
// copy overwrites it in place, as a plain copy would, rather than fail.
bool OpenOutput(ReplacementFile& output) {
  return output.Open() || (output.MayWriteInPlaceInstead() && output.OpenInPlace());
}

}  // namespace

ByteCopyOutcome CopyFileBytes(const std::string& source, const std::string& destination,
                              const ByteCopyOptions& options) {
  const std::optional<FileSnapshot> named = SnapshotOf(source);
  if (!named || named->kind == FileKind::kFolder) return {CopyResult::kSourceMissing};
  // A pipe or a device could block for ever or never end.
  if (named->kind != FileKind::kRegular) return {CopyResult::kFailed};
  // The source itself, under another name or through a link, is never opened for writing.
  const std::optional<FileSnapshot> target = SnapshotOf(destination);
  if (target && target->SameFileAs(*named)) return {CopyResult::kFailed};

  SourceFile input;
  if (!input.Open(source)) return {CopyResult::kFailed};
  // The name may have been given to another file since it was looked at.
  const std::optional<FileSnapshot> at_start = input.Snapshot();
  if (!at_start || !at_start->SameFileAs(*named) || at_start->kind != FileKind::kRegular) {
    return {CopyResult::kFailed};
  }

  ReplacementFile output(destination);
  if (!OpenOutput(output)) return {CopyResult::kFailed};

  ProgressScope progress(options.progress, at_start->size);
  // A replaced file is gone once the rename is done, so its successor must be on disk first.
  const bool flush = options.for_move || output.ReplacesExistingFile();
  char buffer[kCopyBlockSize];
  std::uint64_t copied = 0;
  for (;;) {
    const std::int64_t got = input.Read(buffer, sizeof buffer);
    if (got < 0) return {CopyResult::kFailed};
    if (got == 0) break;
    const auto size = static_cast<std::size_t>(got);
    const std::int64_t written = options.write_block ? options.write_block(output, buffer, size)
                                                     : output.Write(buffer, size);
    if (written != got) return {CopyResult::kFailed};  // a short write loses bytes
    copied += size;
    if (flush && copied % kWriteBehind == 0) output.WriteBehind(copied, kWriteBehind);
    if (!progress.Report(copied)) return {CopyResult::kCancelled};
  }

  if (options.for_move) {
    // Only a copy as long as the source is now may stand in for it.
    const std::optional<std::uint64_t> written = output.WrittenSize();
    const std::optional<FileSnapshot> now = input.Snapshot();
    if (!written || !now || *written != copied || now->size != copied) {
      return {CopyResult::kFailed};
    }
  }
  if (!output.Commit(flush)) return {CopyResult::kFailed};
  return {CopyResult::kCompleted, at_start};
}

}  // namespace tarnwick
