#include "copy/byte_copy.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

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

ByteCopyOutcome Failed(SystemError reason) {
  return {.result = CopyResult::kFailed, .reason = std::move(reason)};
}
ByteCopyOutcome Failed(std::string reason) {
  return Failed(SystemError::Because(std::move(reason)));
}

ByteCopyOutcome FailedOutput(const SystemError& error) {
  ByteCopyOutcome outcome =
      Failed(error.code == kDestinationReplacedMeanwhile
                 ? SystemError::Because(
                       "another program saved a new version of the destination during the copy")
                 : error);
  outcome.name_taken = IsNameTaken(error);
  return outcome;
}

// A copy that did not complete, told by what it left at the destination: a failure, or a stop
// the user asked for, leaves it as it was unless it could only be written over in place.
ByteCopyOutcome Unfinished(ByteCopyOutcome outcome, const ReplacementFile& output) {
  switch (output.LeftAtDestination()) {
    case ReplacementFile::Left::kAsItWas:
      break;
    case ReplacementFile::Left::kIncomplete:
      outcome.result = CopyResult::kIncomplete;
      if (!outcome.reason) outcome.reason = SystemError::Because("the copy was stopped");
      break;
    case ReplacementFile::Left::kNewContents:
      outcome.result = CopyResult::kUnconfirmed;
      break;
  }
  return outcome;
}

// Where the folder takes no temporary file from us but the file itself may be written, the
// copy overwrites it in place, as a plain copy would, rather than fail.
Result<void> OpenOutput(ReplacementFile& output) {
  Result<void> opened = output.Open();
  if (opened || !output.MayWriteInPlaceInstead()) return opened;
  return output.OpenInPlace();
}

// A block for reads straight from a disk: aligned as they need.
class StorageBlock {
 public:
  StorageBlock() : data_(static_cast<char*>(::operator new[](kCheckBlock, kAlignment))) {}
  ~StorageBlock() { ::operator delete[](data_, kAlignment); }
  StorageBlock(const StorageBlock&) = delete;
  StorageBlock& operator=(const StorageBlock&) = delete;
  char* data() const { return data_; }

 private:
  static constexpr std::align_val_t kAlignment{kStorageAlignment};
  char* data_;
};

// Bytes read into a block.
using Chunk = Result<std::size_t>;

// Reads until `size` bytes are in or the file ends.
Chunk ReadFully(SourceFile& file, char* buffer, std::size_t size) {
  std::size_t total = 0;
  while (total < size) {
    const Result<std::size_t> got = file.Read(buffer + total, size - total);
    if (!got) return got.Error();
    total += *got;
    if (*got == 0 || (file.ReadsStraightFromDisk() && total < size)) break;
  }
  return total;
}

// Reads a file from its start to its end in a thread of its own, a few blocks ahead of the one
// taking them, so that a disk's reads go on while what came is compared.
class ReadAhead {
 public:
  explicit ReadAhead(SourceFile& file) : file_(file), thread_([this] { Run(); }) {}
  ~ReadAhead() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The next block, which stays put until the following call: its size (0 at the end) and where
  // it is.
  Chunk Next(const char*& data) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (holding_) ++taken_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return read_ > taken_; });
    holding_ = true;
    data = blocks_[taken_ % kAhead].data();
    return sizes_[taken_ % kAhead];
  }

 private:
  static constexpr std::size_t kAhead = 4;

  void Run() {
    // Read straight from a disk, a short block is the end: a read from where it stopped would
    // not be aligned.
    bool ended = false;
    for (;;) {
      std::size_t slot = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return stopping_ || read_ - taken_ < kAhead; });
        if (stopping_) return;
        slot = read_ % kAhead;
      }
      const Chunk chunk =
          ended ? Chunk{std::size_t{0}} : ReadFully(file_, blocks_[slot].data(), kCheckBlock);
      ended = file_.ReadsStraightFromDisk() && chunk && *chunk < kCheckBlock;
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        sizes_[slot] = chunk;
        ++read_;
      }
      changed_.notify_all();
      if (!chunk || *chunk == 0) return;
    }
  }

  SourceFile& file_;
  StorageBlock blocks_[kAhead];
  std::vector<Chunk> sizes_ = std::vector<Chunk>(kAhead, std::size_t{0});
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t read_ = 0;   // blocks read so far
  std::size_t taken_ = 0;  // blocks the taker is done with
  bool holding_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once everything else is ready
};

// A move's last check before its source goes: the file that stands under the destination's
// name and the one under the source's, each read back from its storage (past this machine's
// caches, and on a network mount from the server, where the system allows), hold the same bytes.
// A file system with coarse times (FAT, exFAT) hides an edit made in the same second, a failing
// stick or share can spoil a copy on its way, and another client of a share can change the
// source behind this machine's back; each shows here. Where a volume keeps its file numbers,
// both names must also still lead to the files that were copied. None when all holds, else why
// not.
std::optional<SystemError> DifferenceFrom(const std::string& source,
                                          const FileSnapshot& copied_source,
                                          const std::string& destination,
                                          const FileSnapshot& copy) {
  SourceFile written;
  if (Result<void> opened = written.OpenFromStorage(destination); !opened) return opened.Error();
  const Result<FileSnapshot> copy_now = written.Snapshot();
  if (!copy_now) return copy_now.Error();
  if (copy_now->stable_identity && !copy_now->SameFileNumberAs(copy)) {
    return SystemError::Because("the copy was replaced before it could be checked");
  }
  SourceFile original;
  if (Result<void> opened = original.OpenFromStorage(source); !opened) {
    const Result<std::optional<FileSnapshot>> named = LookUp(source);
    if (named && !named->has_value()) return SystemError::Because("it changed during the copy");
    return opened.Error();
  }
  const Result<FileSnapshot> source_now = original.Snapshot();
  if (!source_now) return source_now.Error();
  if (source_now->stable_identity && !source_now->SameFileNumberAs(copied_source)) {
    return SystemError::Because("it changed during the copy");
  }
  // Both are read ahead, each in a thread of its own, while what came is compared.
  ReadAhead copied_blocks(written);
  ReadAhead source_blocks(original);
  for (;;) {
    const char* from_copy = nullptr;
    const char* from_source = nullptr;
    const Chunk copied = copied_blocks.Next(from_copy);
    if (!copied) return copied.Error();
    const Chunk original_block = source_blocks.Next(from_source);
    if (!original_block) return original_block.Error();
    if (*original_block != *copied || std::memcmp(from_source, from_copy, *copied) != 0) {
      return SystemError::Because("the copy, read back, differs from it");
    }
    if (*copied == 0) return std::nullopt;
  }
}

// The blocks of `input` into `output`; kCompleted once the source's end is reached.
ByteCopyOutcome CopyBlocks(SourceFile& input, ReplacementFile& output, ProgressScope& progress,
                           const ByteCopyOptions& options) {
  char buffer[kCopyBlockSize];
  std::uint64_t copied = 0;
  for (;;) {
    const Result<std::size_t> got = input.Read(buffer, sizeof buffer);
    if (!got) return Failed(got.Error());
    if (*got == 0) break;
    const std::size_t size = *got;
    const Result<std::size_t> written = options.write_block
                                            ? options.write_block(output, buffer, size)
                                            : output.Write(buffer, size);
    if (!written) return FailedOutput(written.Error());
    if (*written != size) return Failed("the disk took only part of a block");
    copied += size;
    if (!options.skip_flush && copied % kWriteBehind == 0) {
      if (Result<void> sent = output.WriteBehind(copied, kWriteBehind); !sent) {
        return FailedOutput(sent.Error());
      }
    }
    if (!progress.Report(copied)) return {CopyResult::kCancelled};
  }
  if (options.for_move) {
    // Only a copy as long as the source is now may stand in for it.
    const Result<std::uint64_t> written = output.WrittenSize();
    if (!written) return FailedOutput(written.Error());
    const Result<FileSnapshot> now = input.Snapshot();
    if (!now) return Failed(now.Error());
    if (*written != copied || now->size != copied) {
      return Failed("the source changed its length during the copy");
    }
  }
  return {CopyResult::kCompleted};
}

}  // namespace

ByteCopyOutcome CopyFileBytes(const std::string& source, const std::string& destination,
                              const ByteCopyOptions& options) {
  const Result<std::optional<FileSnapshot>> named = LookUp(source);
  // A source that cannot be looked at is not a missing one: the reason says why.
  if (!named) return Failed(named.Error());
  if (!*named || (*named)->kind == FileKind::kFolder) return {CopyResult::kSourceMissing};
  // A pipe or a device could block for ever or never end.
  if ((*named)->kind != FileKind::kRegular) return Failed("it is not a regular file");
  // The source itself, under another name or through a link, is never opened for writing. A
  // destination that cannot be looked at says why when it is opened.
  const std::optional<FileSnapshot> target = SnapshotOf(destination);
  if (target && target->SameFileNumberAs(**named)) {
    return Failed("the destination is the file itself");
  }

  SourceFile input;
  if (Result<void> opened = input.Open(source); !opened) return Failed(opened.Error());
  // The name may have been given to another file since it was looked at.
  const Result<FileSnapshot> at_start = input.Snapshot();
  if (!at_start) return Failed(at_start.Error());
  if (!at_start->SameFileAs(**named) || at_start->kind != FileKind::kRegular) {
    return Failed("it was replaced as it was opened");
  }

  ReplacementFile output(destination, TemporaryFile::kUnnamedWherePossible, options.existing);
  if (options.skip_flush) output.SkipFlushesForMeasuring();
  if (Result<void> opened = OpenOutput(output); !opened) return FailedOutput(opened.Error());
  // Up until the copy is on disk and checked; closed before an unfinished copy's file goes.
  ProgressScope progress(options.progress, at_start->size);
  const ByteCopyOutcome copied = CopyBlocks(input, output, progress, options);
  if (copied.result != CopyResult::kCompleted) return Unfinished(copied, output);
  if (Result<void> committed = output.Commit(); !committed) {
    return Unfinished(FailedOutput(committed.Error()), output);
  }

  ByteCopyOutcome outcome{.result = CopyResult::kCompleted, .source = *at_start};
  if (options.for_move && !options.skip_move_check) {
    outcome.keep_source = DifferenceFrom(source, *at_start, destination, *output.Committed());
  }
  return outcome;
}

}  // namespace tarnwick
