// Copies a file's bytes in 2048-byte blocks into a new file that replaces the destination only
// once it is complete, so a failure never leaves a partial file or spoils an earlier copy.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "platform/copy_progress.h"

namespace tarnwick {

inline constexpr std::size_t kCopyBlockSize = 2048;

// Writes one block; ::write unless a test needs a disk that fails in ways a real one won't.
using BlockWriter = ssize_t (*)(int fd, const void* data, std::size_t size);

// kCancelled: the progress watcher stopped the copy; nothing was replaced or deleted.
enum class CopyResult { kCompleted, kSourceMissing, kFailed, kCancelled };

struct ByteCopyOptions {
  // The source is about to be deleted: the copy must be on disk, whole, before that.
  bool for_move = false;
  BlockWriter write_block = nullptr;  // ::write when not set
  CopyProgress* progress = nullptr;
};

CopyResult CopyFileBytes(const std::string& source, const std::string& destination,
                         const ByteCopyOptions& options);

}  // namespace tarnwick
