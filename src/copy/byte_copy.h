// Copies a file's bytes in 2048-byte blocks into a new file that takes the destination's place
// only once it is complete, so a failure never leaves a partial file or spoils an earlier copy.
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
enum class CopyResult { kCompleted, kSourceMissing, kFailed, kCancelled };

struct ByteCopyOptions {
  // The source is about to be deleted: the copy must be on disk, whole, before that.
  bool for_move = false;
  BlockWriter write_block = nullptr;  // output.Write when empty
  CopyProgress* progress = nullptr;
};

struct ByteCopyOutcome {
  CopyResult result = CopyResult::kFailed;
  // The source as it was when the copy began to read it; a move deletes it only if its path
  // still names exactly this.
  std::optional<FileSnapshot> source = std::nullopt;
};

ByteCopyOutcome CopyFileBytes(const std::string& source, const std::string& destination,
                              const ByteCopyOptions& options);

}  // namespace tarnwick
