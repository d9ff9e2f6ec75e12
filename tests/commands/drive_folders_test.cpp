/*
 * Checks that DriveIndexOf gives the position in the list of the deepest drive whose path holds a
 * folder, or -1 if none does.
 */
#include "commands/drive_folders.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tarnwick {
namespace {

struct DriveCase {
  const char* name;
  const char* folder;
  int drive;  // -1: none
};

void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }

class DriveIndexOfTest : public ::testing::TestWithParam<DriveCase> {};

TEST_P(DriveIndexOfTest, FindsTheInnermostDriveHoldingTheFolder) {
  // The listed order gives the expected numbers. "/mnt/a/b/c" lies under entries 0, 1 and 2, and
  // the longest, 2, wins.
  const std::vector<Drive> drives = {
      {"/", ""}, {"/mnt/a", ""}, {"/mnt/a/b", ""}, {"/media/usb/", ""}};
  EXPECT_EQ(DriveIndexOf(GetParam().folder, drives), GetParam().drive);
}

// A match must end at a separator: "/mnt/ab" begins with the letters of "/mnt/a" but belongs to
// the root. A trailing separator on either side makes no difference.
INSTANTIATE_TEST_SUITE_P(
    Folders, DriveIndexOfTest,
    ::testing::Values(DriveCase{"Root", "/", 0}, DriveCase{"OnRoot", "/home/ann", 0},
                      DriveCase{"MountPointItself", "/mnt/a", 1},
                      DriveCase{"MountPointWithSeparator", "/mnt/a/", 1},
                      DriveCase{"BelowMount", "/mnt/a/x/y", 1},
                      DriveCase{"SiblingSharingPrefix", "/mnt/ab", 0},
                      DriveCase{"NestedMount", "/mnt/a/b/c", 2},
                      DriveCase{"NextToNestedMount", "/mnt/a/bc", 1},
                      DriveCase{"MountListedWithSeparator", "/media/usb/photos", 3},
                      DriveCase{"Relative", "mnt/a", -1}),
    [](const ::testing::TestParamInfo<DriveCase>& info) { return std::string(info.param.name); });

// Without "/" in the list there is no entry to fall back on.
TEST(DriveIndexOfWithoutRootTest, IsNoneWhenNoDriveHoldsTheFolder) {
  EXPECT_EQ(DriveIndexOf("/home/ann", {{"/mnt/a", ""}}), -1);
}

}  // namespace
}  // namespace tarnwick
