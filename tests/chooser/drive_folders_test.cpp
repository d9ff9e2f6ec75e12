#include "chooser/drive_folders.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

#include "support/test_support.h"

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
  using testing::Native;
  const std::vector<Drive> drives = {{Native("/"), ""},
                                     {Native("/mnt/a"), ""},
                                     {Native("/mnt/a/b"), ""},
                                     {Native("/media/usb/"), ""}};
  EXPECT_EQ(DriveIndexOf(Native(GetParam().folder), drives), GetParam().drive);
}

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

TEST(DriveIndexOfWithoutRootTest, IsNoneWhenNoDriveHoldsTheFolder) {
  EXPECT_EQ(DriveIndexOf(testing::Native("/home/ann"), {{testing::Native("/mnt/a"), ""}}), -1);
}

TEST(DriveIndexOfTest, TellsDrivesAndSharesApartOnWindows) {
  if (testing::kPosix) GTEST_SKIP() << "drive letters and shares are Windows paths";
  const std::vector<Drive> drives = {{"C:\\", ""}, {"D:\\", "Photos"}, {"\\\\server\\share", ""}};
  EXPECT_EQ(DriveIndexOf("D:\\", drives), 1);
  EXPECT_EQ(DriveIndexOf("D:\\2024\\june", drives), 1);
  EXPECT_EQ(DriveIndexOf("\\\\server\\share\\docs", drives), 2);
  EXPECT_EQ(DriveIndexOf("\\\\server\\shared", drives), -1);
  EXPECT_EQ(DriveIndexOf("E:\\", drives), -1);

  // Each drive goes back to where the chooser last was on it; a drive root stays whole.
  DriveFolders folders(drives);
  EXPECT_EQ(folders.FolderFor(0), "C:\\");
  EXPECT_EQ(folders.FolderFor(1), "D:\\");
}

TEST(DriveItemTextTest, NamesTheDriveBesideItsRootWhenItHasAName) {
  const std::pair<Drive, const char*> cases[] = {
      {{"/", ""}, "/"},
      {{"/media/usb", "/media/usb"}, "/media/usb"},
      {{"/media/1234-ABCD", "HOLIDAY"}, "/media/1234-ABCD [HOLIDAY]"},
      {{"C:\\", ""}, "C:\\"},
      {{"E:\\", "\\\\server\\share"}, "E:\\ [\\\\server\\share]"},
  };
  for (const auto& [drive, text] : cases) EXPECT_EQ(DriveItemText(drive), text) << drive.root;
}

}  // namespace
}  // namespace tarnwick
