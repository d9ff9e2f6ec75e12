#include "copy/byte_copy.h"

#include <cstring>
#include <functional>
#include <future>
#include <vector>

#include "platform/system_error.h"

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
// A move's check reads the two files in large blocks: the 2048-byte rule is the copy's.
constexpr std::size_t kCheckBlock = 1u << 20;

ByteCopyOutcome Failed(std::string reason) {
  return {.result = CopyResult::kFailed, .reason = std::move(reason)};
}

ByteCopyOutcome FailedSystemCall() { return Failed(SystemErrorText(LastSystemError())); }

ByteCopyOutcome FailedOutput(const ReplacementFile& output) {
  ByteCopyOutcome outcome =
      Failed(output.Error() == kDestinationReplacedMeanwhile
                 ? "another program saved a new version of the destination during the copy"
                 : SystemErrorText(output.Error()));
  outcome.name_taken = output.NameTaken();
  return outcome;
}

// Where the folder takes no temporary file from us but the file itself may be written, the
// copy overwrites it in place, as a plain copy would, rather than fail.
bool OpenOutput(ReplacementFile& output) {
  return output.Open() || (output.MayWriteInPlaceInstead() && output.OpenInPlace());
}

struct Chunk {
  std::int64_t size = 0;  // -1 on failure
  int error = 0;          // then the system's error code
};

// Reads until `size` bytes are in or the file ends.
Chunk ReadFully(SourceFile& file, char* buffer, std::size_t size) {
  std::size_t total = 0;
  while (total < size) {
    const std::int64_t got = file.Read(buffer + total, size - total);
    if (got < 0) return {-1, LastSystemError()};
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  return {static_cast<std::int64_t>(total)};
}

// A move's last check before its source goes: the copy, read back from the storage itself where
// the system allows, holds exactly what the source holds now. A file system with coarse times
// (FAT, exFAT) hides an edit made in the same second, and a failing stick or share can spoil a
// copy on its way; either shows here. Empty when they match, else why not.
std::string DifferenceFrom(SourceFile& source, const std::string& destination,
                           const FileSnapshot& copy) {
  SourceFile written;
  if (!written.Open(destination)) return SystemErrorText(LastSystemError());
  const std::optional<FileSnapshot> now = written.Snapshot();
  if (!now || !now->SameFileAs(copy)) return "the copy was replaced before it could be checked";
  written.DropCachedPages();
  if (!source.Rewind()) return SystemErrorText(LastSystemError());
  // The copy comes from the disk, the source mostly from memory: the copy's next block is read
  // while this one is compared, so the check costs little more than reading the copy.
  std::vector<char> from_source(kCheckBlock);
  std::vector<char> from_copy[2] = {std::vector<char>(kCheckBlock), std::vector<char>(kCheckBlock)};
  const auto read_copy = [&written](std::vector<char>& into) {
    return ReadFully(written, into.data(), into.size());
  };
  std::future<Chunk> next = std::async(std::launch::async, read_copy, std::ref(from_copy[0]));
  for (int current = 0;; current ^= 1) {
    const Chunk copied = next.get();
    if (copied.size < 0) return SystemErrorText(copied.error);
    if (copied.size > 0) {
      next = std::async(std::launch::async, read_copy, std::ref(from_copy[current ^ 1]));
    }
    const Chunk original = ReadFully(source, from_source.data(), kCheckBlock);
    if (original.size < 0) return SystemErrorText(original.error);
    if (original.size != copied.size || std::memcmp(from_source.data(), from_copy[current].data(),
                                                    static_cast<std::size_t>(original.size)) != 0) {
      return "the copy, read back, differs from it";
    }
    if (original.size == 0) return {};
  }
}

// The blocks of `input` into `output`; kCompleted once the source's end is reached.
ByteCopyOutcome CopyBlocks(SourceFile& input, ReplacementFile& output, ProgressScope& progress,
                           bool flush, const ByteCopyOptions& options) {
  char buffer[kCopyBlockSize];
  std::uint64_t copied = 0;
  for (;;) {
    const std::int64_t got = input.Read(buffer, sizeof buffer);
    if (got < 0) return FailedSystemCall();
    if (got == 0) break;
    const auto size = static_cast<std::size_t>(got);
    const std::int64_t written = options.write_block ? options.write_block(output, buffer, size)
                                                     : output.Write(buffer, size);
    if (written < 0) return FailedOutput(output);
    if (written != got) return Failed("the disk took only part of a block");
    copied += size;
    if (flush && copied % kWriteBehind == 0) output.WriteBehind(copied, kWriteBehind);
    if (!progress.Report(copied)) return {CopyResult::kCancelled};
  }
  if (options.for_move) {
    // Only a copy as long as the source is now may stand in for it.
    const std::optional<std::uint64_t> written = output.WrittenSize();
    const std::optional<FileSnapshot> now = input.Snapshot();
    if (!written || !now || *written != copied || now->size != copied) {
      return Failed("the source changed its length during the copy");
    }
  }
  return {CopyResult::kCompleted};
}

}  // namespace

ByteCopyOutcome CopyFileBytes(const std::string& source, const std::string& destination,
                              const ByteCopyOptions& options) {
  const std::optional<FileSnapshot> named = SnapshotOf(source);
  if (!named || named->kind == FileKind::kFolder) return {CopyResult::kSourceMissing};
  // A pipe or a device could block for ever or never end.
  if (named->kind != FileKind::kRegular) return Failed("it is not a regular file");
  // The source itself, under another name or through a link, is never opened for writing.
  const std::optional<FileSnapshot> target = SnapshotOf(destination);
  if (target && target->SameFileAs(*named)) return Failed("the destination is the file itself");

  SourceFile input;
  if (!input.Open(source)) return FailedSystemCall();
  // The name may have been given to another file since it was looked at.
  const std::optional<FileSnapshot> at_start = input.Snapshot();
  if (!at_start || !at_start->SameFileAs(*named) || at_start->kind != FileKind::kRegular) {
    return Failed("it was replaced as it was opened");
  }

  ReplacementFile output(destination, TemporaryFile::kUnnamedWherePossible, options.existing);
  if (!OpenOutput(output)) return FailedOutput(output);
  // A replaced file is gone once the rename is done, so its successor must be on disk first.
  const bool flush = options.for_move || output.ReplacesExistingFile();
  // Up until the copy is on disk and checked; closed before an unfinished copy's file goes.
  ProgressScope progress(options.progress, at_start->size);
  const ByteCopyOutcome copied = CopyBlocks(input, output, progress, flush, options);
  if (copied.result != CopyResult::kCompleted) return copied;
  if (!output.Commit(flush)) return FailedOutput(output);

  ByteCopyOutcome outcome{.result = CopyResult::kCompleted, .source = at_start};
  if (options.for_move && !options.skip_move_check) {
    outcome.keep_source = DifferenceFrom(input, destination, *output.Committed());
  }
  return outcome;
}

}  // namespace tarnwick
