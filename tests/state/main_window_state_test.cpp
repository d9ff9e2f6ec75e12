/*
 * Checks MainWindowState without a window: the values it starts with and the rule that shrinks the
 * target label's font. Setting the text and checking its length are separate calls, so the tests
 * call SetTargetText first and ShrinkTargetFontIfLong after it.
 */
#include "state/main_window_state.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace tarnwick {
namespace {

// The folder given to the constructor shows up twice, as the target text and as the folder the
// chooser opens on.
TEST(MainWindowStateTest, StartsWithTheBuiltValues) {
  MainWindowState state("/some/folder");
  EXPECT_EQ(state.SourceText(), "Select File to Copy");
  EXPECT_TRUE(state.CopyEnabled());
  EXPECT_EQ(state.TargetText(), "/some/folder");
  EXPECT_EQ(state.ChooserFolder(), "/some/folder");
  EXPECT_EQ(state.TargetLabelFont(), TargetFont::kAsBuilt);
  EXPECT_EQ(state.AutoExecute(), OptionState::kAsBuilt);
  EXPECT_FALSE(state.CopyDone());
  EXPECT_TRUE(state.AutoExecuteEnabled());
  EXPECT_EQ(state.AutoDelete(), OptionState::kAsBuilt);
  EXPECT_EQ(state.AutoName(), OptionState::kAsBuilt);
  EXPECT_EQ(state.WindowWidth(), 275);
  EXPECT_EQ(state.WindowHeight(), 302);
  EXPECT_EQ(state.TargetLabelWidth(), 230);
  EXPECT_EQ(state.TargetLabelHeight(), 20);
}

struct ShrinkCase {
  std::string target;
  bool shrinks;
};

class ShrinkTargetFontTest : public ::testing::TestWithParam<ShrinkCase> {};

// Each case gets a new state, because a font shrunk by one case would stay shrunk for the next.
TEST_P(ShrinkTargetFontTest, ShrinksOnlyPastTwentyCharacters) {
  MainWindowState state("/");
  state.SetTargetText(GetParam().target);
  state.ShrinkTargetFontIfLong();
  EXPECT_EQ(state.TargetLabelFont(),
            GetParam().shrinks ? TargetFont::kShrunk : TargetFont::kAsBuilt);
}

// The limit lies between 20 and 21: twenty letters keep the font, one more shrinks it.
INSTANTIATE_TEST_SUITE_P(
    Lengths, ShrinkTargetFontTest,
    ::testing::Values(ShrinkCase{"", false}, ShrinkCase{std::string(20, 'a'), false},
                      ShrinkCase{std::string(21, 'a'), true},
                      // Counting stops at the first NUL.
                      ShrinkCase{std::string(10, 'a') + std::string(1, '\0') + std::string(20, 'b'),
                                 false},
                      // Twenty characters of two bytes each are still twenty characters.
                      ShrinkCase{[] {
                                   std::string s;
                                   for (int i = 0; i < 20; ++i) s += "\xC3\xA9";
                                   return s;
                                 }(),
                                 false}));

// Shrinking goes one way. The 21 characters shrink the font, and the second call, now with the
// five of "short", must leave it shrunk rather than choose again by length.
TEST(MainWindowStateTest, ShrunkFontNeverGrowsAgain) {
  MainWindowState state("/");
  state.SetTargetText(std::string(21, 'x'));
  state.ShrinkTargetFontIfLong();
  state.SetTargetText("short");
  state.ShrinkTargetFontIfLong();
  EXPECT_EQ(state.TargetLabelFont(), TargetFont::kShrunk);
}

}  // namespace
}  // namespace tarnwick
