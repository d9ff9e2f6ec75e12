/*
 * Tests moving the chooser to a folder, which changes three things together: the process's current
 * folder, the chooser folder in the window state and the target text. Moves within a test build on
 * each other, because a relative text is resolved against the current folder that the move before
 * it set.
 */
#include "chooser/chooser_folder.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

using testing::CurrentFolderGuard;
using testing::TempFolder;
namespace fs = std::filesystem;

class MoveChooserFolderTest : public ::testing::Test {
 protected:
  MoveChooserFolderTest() : state_(PathText(fs::current_path())) {
    fs::create_directories(folder_.Path() / "backup" / "inner");
    // The current folder is reported with links resolved, so the expected path is made canonical
    // too; a temporary folder reached through a link would otherwise never compare equal.
    backup_ = PathText(fs::canonical(folder_.Path() / "backup"));
  }
  CurrentFolderGuard restore_;
  TempFolder folder_;
  MainWindowState state_;
  std::string backup_;
};

TEST_F(MoveChooserFolderTest, MovesTheProcessAndShowsTheWholePathWithoutTrailingSeparator) {
  MoveChooserFolder(state_, WithTrailingSeparator(backup_));
  EXPECT_EQ(state_.ChooserFolder(), backup_);
  EXPECT_EQ(state_.TargetText(), backup_);
  EXPECT_EQ(PathText(fs::current_path()), backup_);

  // A relative text is taken from the current folder.
  MoveChooserFolder(state_, "inner");
  EXPECT_EQ(state_.TargetText(), WithTrailingSeparator(backup_) + "inner");
}

TEST_F(MoveChooserFolderTest, EmptyOrUnchangedTextDoesNothing) {
  MoveChooserFolder(state_, backup_);
  // A move that is carried out writes the target text, so this marker survives only if both calls
  // below do nothing.
  state_.SetTargetText("kept");
  MoveChooserFolder(state_, "");
  MoveChooserFolder(state_, backup_);
  EXPECT_EQ(state_.TargetText(), "kept");

  // The same folder written another way is carried out.
  MoveChooserFolder(state_, WithTrailingSeparator(backup_));
  EXPECT_EQ(state_.TargetText(), backup_);
}

TEST_F(MoveChooserFolderTest, UnreachableFolderRaisesAndChangesNothing) {
  testing::WriteFile(folder_ / "plain", "x");
  const std::string before = state_.ChooserFolder();
  // The second path runs through a plain file, so it fails for a different reason than the missing
  // folder.
  for (const std::string& bad : {folder_ / "missing", folder_ / "plain/below"}) {
    EXPECT_THROW(MoveChooserFolder(state_, bad), InputOutputError) << bad;
    EXPECT_EQ(state_.ChooserFolder(), before);
    EXPECT_EQ(state_.TargetText(), before);
    EXPECT_EQ(PathText(fs::current_path()), before);
  }
  try {
    MoveChooserFolder(state_, folder_ / "missing");
  } catch (const InputOutputError& error) {
    EXPECT_NE(std::string(error.what()).find(folder_ / "missing"), std::string::npos);
  }
}

}  // namespace
}  // namespace tarnwick
