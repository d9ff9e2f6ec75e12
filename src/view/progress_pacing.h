// When a long copy's progress box shows and is brought up to date, the same for every window:
// not at all for a quick copy, and then often enough for the window to keep painting, but not
// so often that the painting slows the copy.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace tarnwick {

// The progress bar's range.
inline constexpr int kProgressSteps = 1000;

class ProgressPacing {
 public:
  struct Timing {
    std::int64_t show_after_ms = 500;  // a quick copy shows no box at all
    std::int64_t events_every_ms = 50;
  };

  explicit ProgressPacing(Timing timing) : timing_(timing) {}

  void Started(std::uint64_t total_bytes, std::int64_t now_ms);

  // After each block: the bar's position when the window is to show the box, bring it up to
  // date and let its events through now; nothing otherwise. `now_ms` is asked only every 64
  // blocks and at the last one, since a block takes far less time than reading the clock.
  std::optional<int> BlockCopied(std::uint64_t bytes_so_far,
                                 const std::function<std::int64_t()>& now_ms);

 private:
  Timing timing_;
  std::uint64_t total_ = 0;
  std::uint64_t calls_ = 0;
  std::int64_t started_ms_ = 0;
  std::int64_t last_events_ms_ = 0;
};

}  // namespace tarnwick
