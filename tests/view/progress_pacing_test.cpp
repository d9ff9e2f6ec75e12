#include "view/progress_pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarnwick {
namespace {

// A copy of `blocks` blocks, one millisecond each: the blocks at which the box is brought up to
// date, and how often the clock was read.
struct Paced {
  std::vector<std::uint64_t> at;
  std::vector<int> steps;
  int clock_readings = 0;
};

Paced Copy(ProgressPacing::Timing timing, std::uint64_t blocks) {
  ProgressPacing pacing(timing);
  pacing.Started(blocks, 0);
  Paced paced;
  for (std::uint64_t block = 1; block <= blocks; ++block) {
    const auto step = pacing.BlockCopied(block, [&] {
      ++paced.clock_readings;
      return static_cast<std::int64_t>(block);
    });
    if (step) {
      paced.at.push_back(block);
      paced.steps.push_back(*step);
    }
  }
  return paced;
}

TEST(ProgressPacingTest, AQuickCopyShowsNoBox) {
  const Paced paced = Copy({}, 400);  // 0.4 s
  EXPECT_TRUE(paced.at.empty());
  EXPECT_EQ(paced.clock_readings, 7);  // every 64th block and the last
}

TEST(ProgressPacingTest, ALongCopyShowsTheBoxAfterHalfASecondAndKeepsItUpToDate) {
  const Paced paced = Copy({}, 2000);
  ASSERT_FALSE(paced.at.empty());
  EXPECT_EQ(paced.at.front(), 512u);  // the first reading past 500 ms
  // The last block reads the clock too, but 16 ms after the last update is too soon.
  EXPECT_EQ(paced.at.back(), 1984u);
  EXPECT_EQ(paced.clock_readings, 32);
  for (std::size_t i = 1; i < paced.at.size(); ++i) {
    EXPECT_EQ(paced.at[i] - paced.at[i - 1], 64u);  // 64 ms apart: every reading paints
  }
  EXPECT_EQ(paced.steps.front(), 256);  // 512 of 2000 blocks
  EXPECT_EQ(paced.steps.back(), 992);
}

TEST(ProgressPacingTest, WithoutDelaysEveryReadingPaints) {
  const Paced paced = Copy({.show_after_ms = 0, .events_every_ms = 0}, 130);
  EXPECT_EQ(paced.at, (std::vector<std::uint64_t>{64, 128, 130}));
}

TEST(ProgressPacingTest, AnEmptyFileIsWholeAtOnce) {
  ProgressPacing pacing({.show_after_ms = 0, .events_every_ms = 0});
  pacing.Started(0, 0);
  EXPECT_EQ(pacing.BlockCopied(0, [] { return std::int64_t{0}; }), kProgressSteps);
}

}  // namespace
}  // namespace tarnwick
