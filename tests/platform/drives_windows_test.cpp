#include "platform/drives_windows.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "chooser/chooser_folder.h"
#include "chooser/drive_folders.h"
#include "platform/error.h"
#include "state/main_window_state.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

TEST(WindowsDriveListTest, ListsDriveRootsInLetterOrder) {
  const std::vector<Drive> drives = WindowsDriveList().Drives();
  ASSERT_FALSE(drives.empty());
  for (const Drive& drive : drives) {
    ASSERT_EQ(drive.root.size(), 3u) << drive.root;
    EXPECT_EQ(drive.root.substr(1), ":\\");
  }
  EXPECT_TRUE(std::ranges::is_sorted(drives, {}, &Drive::root));
  // The system's drive is there, and the chooser finds its folders on it.
  const std::string here = PathText(fs::current_path());
  EXPECT_GE(DriveIndexOf(here, drives), 0) << here;
}

// A drive letter the machine does not have: as far as the chooser can tell, a drive that is not
// ready.
std::string MissingDrive() {
  const std::vector<Drive> drives = WindowsDriveList().Drives();
  for (char letter = 'Z'; letter >= 'D'; --letter) {
    const std::string root = std::string(1, letter) + ":\\";
    if (std::ranges::none_of(drives, [&](const Drive& d) { return d.root == root; })) return root;
  }
  return {};
}

class DriveFolderTest : public ::testing::Test {
 protected:
  DriveFolderTest() : state_(PathText(fs::current_path())) {
    fs::create_directories(folder_.Path() / "inner" / "deeper");
    base_ = PathText(fs::canonical(folder_.Path()));
  }
  testing::CurrentFolderGuard restore_;
  testing::TempFolder folder_;
  MainWindowState state_;
  std::string base_;
};

TEST_F(DriveFolderTest, DriveWithoutFolderGoesBackToTheFolderLastUsedOnIt) {
  const std::string drive = base_.substr(0, 2);  // "C:"
  MoveChooserFolder(state_, base_ + "\\inner");
  // To the root of another drive (Z: is Linux's "/" under Wine) and back by the letter alone.
  MoveChooserFolder(state_, "Z:\\");
  ASSERT_NE(state_.ChooserFolder().substr(0, 2), drive) << "needs a second drive";
  MoveChooserFolder(state_, drive);
  EXPECT_EQ(state_.ChooserFolder(), base_ + "\\inner");
  // A drive-relative folder starts there too.
  MoveChooserFolder(state_, "Z:\\");
  MoveChooserFolder(state_, drive + "deeper");
  EXPECT_EQ(state_.ChooserFolder(), base_ + "\\inner\\deeper");
}

TEST_F(DriveFolderTest, DriveLetterComesBackInCapitals) {
  std::string lower = base_;
  lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
  MoveChooserFolder(state_, lower + "\\inner");
  EXPECT_EQ(state_.ChooserFolder(), base_ + "\\inner");
  EXPECT_GE(DriveIndexOf(state_.ChooserFolder(), WindowsDriveList().Drives()), 0);
}

TEST_F(DriveFolderTest, RootOfTheCurrentDriveAndUncTextsAreCarriedOut) {
  MoveChooserFolder(state_, base_);
  MoveChooserFolder(state_, "\\");
  EXPECT_EQ(state_.ChooserFolder(), base_.substr(0, 3));  // "C:\" stays whole
  EXPECT_EQ(state_.TargetText(), base_.substr(0, 3));
  // A share that is not there is an unreachable folder like any other.
  EXPECT_THROW(MoveChooserFolder(state_, "\\\\no-such-server\\share"), InputOutputError);
  EXPECT_EQ(state_.ChooserFolder(), base_.substr(0, 3));
}

TEST_F(DriveFolderTest, DriveThatIsNotThereRaisesAndChangesNothing) {
  const std::string missing = MissingDrive();
  ASSERT_FALSE(missing.empty());
  MoveChooserFolder(state_, base_);
  for (const std::string& bad : {missing, missing.substr(0, 2), missing + "folder"}) {
    EXPECT_THROW(MoveChooserFolder(state_, bad), InputOutputError) << bad;
    EXPECT_EQ(state_.ChooserFolder(), base_);
    EXPECT_EQ(state_.TargetText(), base_);
    EXPECT_EQ(PathText(fs::current_path()), base_);
  }
}

}  // namespace
}  // namespace tarnwick
