#include "qt/drive_selector.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick {
namespace {

// Three drives, the chooser on the second. Which drive a pick counts for, and where it goes, is
// the logic's (chooser/drive_folders.h); the selector says which drive was picked and how.
class DriveSelectorTest : public ::testing::Test {
 protected:
  DriveSelectorTest() {
    selector_.Show(drives_, 1);
    selector_.show();
  }

  std::vector<std::pair<int, bool>> Chosen() const {
    std::vector<std::pair<int, bool>> chosen;
    for (const QList<QVariant>& arguments : chosen_) {
      chosen.emplace_back(arguments.at(0).toInt(), arguments.at(1).toBool());
    }
    return chosen;
  }

  const std::vector<DriveItem> drives_ = {
      {"/", "/"}, {"/media/usb", "/media/usb [STICK]"}, {"/mnt/disk", "/mnt/disk"}};
  DriveSelector selector_{nullptr};
  QSignalSpy chosen_{&selector_, &DriveSelector::DriveChosen};
};

TEST_F(DriveSelectorTest, ListsTheViewsDrivesQuietly) {
  QSignalSpy index_changes(&selector_, &QComboBox::currentIndexChanged);
  selector_.Show(drives_, 2);
  EXPECT_EQ(selector_.count(), 3);
  EXPECT_EQ(selector_.itemText(1), "/media/usb [STICK]");
  EXPECT_EQ(selector_.currentIndex(), 2);
  // A drive's name that came later.
  std::vector<DriveItem> named = drives_;
  named[2].text = "/mnt/disk [BACKUP]";
  selector_.Show(named, 2);
  EXPECT_EQ(selector_.itemText(2), "/mnt/disk [BACKUP]");
  EXPECT_EQ(selector_.currentIndex(), 2);
  EXPECT_EQ(chosen_.count(), 0);
  EXPECT_EQ(index_changes.count(), 0);
}

TEST_F(DriveSelectorTest, KeysOnTheClosedListStep) {
  QTest::keyClick(&selector_, Qt::Key_Down);
  QTest::keyClick(&selector_, Qt::Key_Up);
  EXPECT_EQ(Chosen(), (std::vector<std::pair<int, bool>>{{2, true}, {1, true}}));
}

TEST_F(DriveSelectorTest, APickFromTheOpenListIsNoStep) {
  selector_.showPopup();
  // As the open list reports a click on an item.
  emit selector_.activated(0);
  EXPECT_EQ(Chosen(), (std::vector<std::pair<int, bool>>{{0, false}}));
}

}  // namespace
}  // namespace tarnwick
