// Copies a file's bytes in 2048-byte blocks into a new file that takes the destination's place
// only once it is complete and on the disk, so a failure never leaves a partial file or spoils an
// earlier copy; only where the destination can be written over in place and nothing else, it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/block_writer.h"
#include "platform/copy_progress.h"
#include "platform/replacement_file.h"
#include "platform/source_file.h"

namespace tarnwick {

inline constexpr std::size_t kCopyBlockSize = 2048;

// kCancelled: the progress watcher stopped the copy; nothing was replaced or deleted.
// kUnconfirmed: the copy took the destination's place, but a step after that (a flush, a close)
// failed, so it may not be on the disk. kIncomplete: written over the destination in place, the
// copy failed or was stopped on the way.
enum class CopyResult {
  kCompleted,
  kSourceMissing,
  kFailed,
  kCancelled,
  kUnconfirmed,
  kIncomplete
};

struct ByteCopyOptions {
  // The source is about to be deleted: the copy, read back from its storage, must equal the
  // source, read back from its own, before that.
  bool for_move = false;
  // kKeep: a file already at the destination is never replaced; the copy fails instead.
  ExistingFile existing = ExistingFile::kReplace;
  BlockWriter write_block = nullptr;  // output.Write when empty
  CopyProgress* progress = nullptr;
  // Only for measuring what the check and the flushes cost: a move's copy is not read back; the
  // copy is not flushed.
  bool skip_move_check = false;
  bool skip_flush = false;
};

struct ByteCopyOutcome {
  CopyResult result = CopyResult::kFailed;
  // The source as it was when the copy began to read it; a move deletes it only if its path
  // still names exactly this, unchanged.
  std::optional<FileSnapshot> source = std::nullopt;
  // Why a copy failed or is unconfirmed: for a log, not for the window.
  std::optional<SystemError> reason = std::nullopt;
  // Why a completed move must keep its source: the copy, read back, does not hold what the
  // source holds now, or either name leads to another file. None when the source may go.
  std::optional<SystemError> keep_source = std::nullopt;
  // The copy failed because a file had, or took, the destination's name.
  bool name_taken = false;
};

ByteCopyOutcome CopyFileBytes(const std::string& source, const std::string& destination,
                              const ByteCopyOptions& options);

}  // namespace tarnwick
