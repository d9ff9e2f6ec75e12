#include "state/main_window_state.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace tarnwick {
namespace {

using testing::CurrentFolderGuard;
using testing::TempFolder;
namespace fs = std::filesystem;

TEST(MainWindowStateTest, StartsWithTheBuiltValues) {
  MainWindowState state("/some/folder");
  EXPECT_EQ(state.SourceText(), "Select File to Copy");
  EXPECT_TRUE(state.CopyEnabled());
  EXPECT_EQ(state.TargetText(), "/some/folder");
  EXPECT_EQ(state.ChooserFolder(), "/some/folder");
  EXPECT_EQ(state.TargetFontSize(), kTargetFontAsBuilt);
  EXPECT_EQ(state.AutoExecuteCaption(), "Auto Execute");
  EXPECT_TRUE(state.AutoExecuteEnabled());
  EXPECT_EQ(state.AutoDeleteCaption(), "Auto Delete");
  EXPECT_EQ(state.AutoNameCaption(), "Auto Name");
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

TEST_P(ShrinkTargetFontTest, ShrinksOnlyPastTwentyCharacters) {
  MainWindowState state("/");
  state.SetTargetText(GetParam().target);
  state.ShrinkTargetFontIfLong();
  EXPECT_EQ(state.TargetFontSize(), GetParam().shrinks ? kTargetFontShrunk : kTargetFontAsBuilt);
}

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

TEST(MainWindowStateTest, ShrunkFontNeverGrowsAgain) {
  MainWindowState state("/");
  state.SetTargetText(std::string(21, 'x'));
  state.ShrinkTargetFontIfLong();
  state.SetTargetText("short");
  state.ShrinkTargetFontIfLong();
  EXPECT_EQ(state.TargetFontSize(), kTargetFontShrunk);
}

TEST(MainWindowStateTest, OnlyTheExactOnCaptionDeletes) {
  MainWindowState state("/");
  for (const char* caption :
       {"Auto Delete", "Auto Delete: Off", "auto delete: on", "Auto Delete: On "}) {
    state.SetAutoDeleteCaption(caption);
    EXPECT_FALSE(state.AutoDeleteIsOn()) << caption;
  }
  state.SetAutoDeleteCaption("Auto Delete: On");
  EXPECT_TRUE(state.AutoDeleteIsOn());
}

class MoveChooserFolderTest : public ::testing::Test {
 protected:
  MoveChooserFolderTest() : state_(PathText(fs::current_path())) {
    fs::create_directories(folder_.Path() / "backup" / "inner");
    backup_ = PathText(fs::canonical(folder_.Path() / "backup"));
  }
  CurrentFolderGuard restore_;
  TempFolder folder_;
  MainWindowState state_;
  std::string backup_;
};

TEST_F(MoveChooserFolderTest, MovesTheProcessAndShowsTheWholePathWithoutTrailingSeparator) {
  state_.MoveChooserFolder(WithTrailingSeparator(backup_));
  EXPECT_EQ(state_.ChooserFolder(), backup_);
  EXPECT_EQ(state_.TargetText(), backup_);
  EXPECT_EQ(PathText(fs::current_path()), backup_);

  // A relative text is taken from the current folder.
  state_.MoveChooserFolder("inner");
  EXPECT_EQ(state_.TargetText(), WithTrailingSeparator(backup_) + "inner");
}

TEST_F(MoveChooserFolderTest, EmptyOrUnchangedTextDoesNothing) {
  state_.MoveChooserFolder(backup_);
  state_.SetTargetText("kept");
  state_.MoveChooserFolder("");
  state_.MoveChooserFolder(backup_);
  EXPECT_EQ(state_.TargetText(), "kept");

  // The same folder written another way is carried out.
  state_.MoveChooserFolder(WithTrailingSeparator(backup_));
  EXPECT_EQ(state_.TargetText(), backup_);
}

TEST_F(MoveChooserFolderTest, UnreachableFolderRaisesAndChangesNothing) {
  testing::WriteFile(folder_ / "plain", "x");
  const std::string before = state_.ChooserFolder();
  for (const std::string& bad : {folder_ / "missing", folder_ / "plain/below"}) {
    EXPECT_THROW(state_.MoveChooserFolder(bad), InputOutputError) << bad;
    EXPECT_EQ(state_.ChooserFolder(), before);
    EXPECT_EQ(state_.TargetText(), before);
    EXPECT_EQ(PathText(fs::current_path()), before);
  }
  try {
    state_.MoveChooserFolder(folder_ / "missing");
  } catch (const InputOutputError& error) {
    EXPECT_NE(std::string(error.what()).find(folder_ / "missing"), std::string::npos);
  }
}

TEST(MainWindowStateTest, RepaintReachesTheViewWhenThereIsOne) {
  struct CountingView : StateView {
    void RepaintTargetNow() override { ++repaints; }
    int repaints = 0;
  } view;
  MainWindowState state("/");
  state.RepaintTargetNow();  // no view: nothing happens
  state.SetView(&view);
  state.RepaintTargetNow();
  EXPECT_EQ(view.repaints, 1);
}

}  // namespace
}  // namespace tarnwick
