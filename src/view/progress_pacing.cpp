/*
 * Thins the calls made after each block down to an occasional bar position. Started resets the
 * counters and both time marks; BlockCopied then puts each call through a count test before a time
 * test.
 */
#include "view/progress_pacing.h"

#include <algorithm>

namespace tarnwick {

namespace {

constexpr std::uint64_t kBlocksPerClockReading = 64;

}  // namespace

void ProgressPacing::Started(std::uint64_t total_bytes, std::int64_t now_ms) {
  total_ = total_bytes;
  calls_ = 0;
  started_ms_ = now_ms;
  last_events_ms_ = now_ms;
}

std::optional<int> ProgressPacing::BlockCopied(std::uint64_t bytes_so_far,
                                               const std::function<std::int64_t()>& now_ms) {
  if (++calls_ % kBlocksPerClockReading != 0 && bytes_so_far != total_) return std::nullopt;
  const std::int64_t now = now_ms();
  if (now - last_events_ms_ < timing_.events_every_ms ||
      now - started_ms_ < timing_.show_after_ms) {
    return std::nullopt;
  }
  last_events_ms_ = now;
  const double part =
      total_ == 0 ? 1.0 : static_cast<double>(bytes_so_far) / static_cast<double>(total_);
  // With 3 of 4 bytes copied this gives 750; the cap holds the bar at 1000 if more arrives.
  return static_cast<int>(std::min(1.0, part) * kProgressSteps);
}

}  // namespace tarnwick
