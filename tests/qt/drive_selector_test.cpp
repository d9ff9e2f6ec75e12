#include "qt/drive_selector.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "qt/qt_platform.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Three volumes: the root, and two "mounts" that are real folders inside a temporary folder.
class DriveSelectorTest : public ::testing::Test {
 protected:
  static constexpr int kRoot = 0;
  static constexpr int kUsb = 1;
  static constexpr int kDisk = 2;

  DriveSelectorTest() {
    for (const char* folder : {"usb/photos", "disk/a", "disk/b"}) {
      fs::create_directories(temp_ / folder);
    }
  }

  // Picks an entry from the keyboard, which is a user's choice, unlike setCurrentIndex.
  void Pick(int index) {
    if (index > 0) {
      selector_.setCurrentIndex(index - 1);
      QTest::keyClick(&selector_, Qt::Key_Down);
    } else {
      selector_.setCurrentIndex(index + 1);
      QTest::keyClick(&selector_, Qt::Key_Up);
    }
  }

  // The folders VolumeChosen reported, in order.
  std::vector<std::string> Chosen() const {
    std::vector<std::string> folders;
    for (const QList<QVariant>& arguments : chosen_) {
      folders.push_back(arguments.at(0).toString().toStdString());
    }
    return folders;
  }

  TempFolder temp_;
  DriveSelector selector_{{{"/", ""}, {temp_ / "usb", "STICK"}, {temp_ / "disk/", ""}}, nullptr};
  QSignalSpy chosen_{&selector_, &DriveSelector::DriveChosen};
};

TEST_F(DriveSelectorTest, UnvisitedVolumeGivesItsMountPoint) {
  Pick(kDisk);
  Pick(kRoot);

  EXPECT_EQ(Chosen(), (std::vector<std::string>{temp_ / "disk", "/"}));
}

TEST_F(DriveSelectorTest, RemembersTheLastFolderPerVolume) {
  selector_.NoteFolder(Q(temp_ / "usb/photos"));
  selector_.NoteFolder(Q(temp_ / "disk/a"));
  selector_.NoteFolder(Q(temp_ / "disk/b"));
  selector_.NoteFolder(Q(temp_.Path().string()));

  Pick(kUsb);
  Pick(kDisk);
  Pick(kRoot);

  EXPECT_EQ(Chosen(), (std::vector<std::string>{temp_ / "usb/photos", temp_ / "disk/b",
                                                temp_.Path().string()}));
}

TEST_F(DriveSelectorTest, NoteFolderSelectsItsVolumeQuietly) {
  QSignalSpy index_changes(&selector_, &QComboBox::currentIndexChanged);

  selector_.NoteFolder(Q(temp_ / "disk/a"));
  EXPECT_EQ(selector_.currentIndex(), kDisk);
  selector_.NoteFolder(Q(temp_ / "usb"));
  EXPECT_EQ(selector_.currentIndex(), kUsb);

  EXPECT_EQ(chosen_.count(), 0);
  EXPECT_EQ(index_changes.count(), 0);
}

TEST_F(DriveSelectorTest, FailedMoveCanPutTheSelectionBack) {
  selector_.NoteFolder(Q(temp_ / "usb/photos"));
  Pick(kDisk);
  // The window could not move there and notes the folder it stayed in.
  selector_.NoteFolder(Q(temp_ / "usb/photos"));

  EXPECT_EQ(selector_.currentIndex(), kUsb);
  Pick(kDisk);
  Pick(kUsb);
  EXPECT_EQ(Chosen(),
            (std::vector<std::string>{temp_ / "disk", temp_ / "disk", temp_ / "usb/photos"}));
}

TEST_F(DriveSelectorTest, RemovedFolderGivesTheMountPoint) {
  selector_.NoteFolder(Q(temp_ / "usb/photos"));
  fs::remove(temp_ / "usb/photos");

  Pick(kUsb);

  EXPECT_EQ(Chosen(), (std::vector<std::string>{temp_ / "usb"}));
}

TEST_F(DriveSelectorTest, ShowsALabelBesideTheRoot) {
  EXPECT_EQ(selector_.itemText(kRoot), "/");
  EXPECT_EQ(selector_.itemText(kUsb), Q(temp_ / "usb") + " [STICK]");
}

TEST(DriveListMachineTest, ListsTheRootFirst) {
  const std::vector<Drive> drives = QtDriveList().Drives();
  ASSERT_GE(drives.size(), 1u);
  EXPECT_EQ(drives[0].root, "/");
}

}  // namespace
}  // namespace tarnwick
