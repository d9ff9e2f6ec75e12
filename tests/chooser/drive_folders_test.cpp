/*
 * Tests how a folder is matched to the drive that holds it, how each drive remembers the last
 * folder shown on it, and how drives are named and chosen. Drives go by their index in the list,
 * with -1 for none. ChooserDrives turns a plain list of drives into the form the window state
 * keeps, and NoteChooserFolder then files the chooser's current folder under the drive that holds
 * it.
 */
#include "chooser/drive_folders.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

#include "support/test_support.h"
#include "view/window_view.h"

namespace tarnwick {
namespace {

struct DriveCase {
  const char* name;
  const char* folder;
  int drive;  // -1: none
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }

class DriveIndexOfTest : public ::testing::TestWithParam<DriveCase> {};

TEST_P(DriveIndexOfTest, FindsTheInnermostDriveHoldingTheFolder) {
  using testing::Native;
  // The roots nest on purpose: "/mnt/a/b/c" lies below entries 0, 1 and 2, and the deepest, 2, has
  // to win whatever else matches. The last root ends in a separator and still has to match.
  const std::vector<Drive> drives = {{Native("/"), ""},
                                     {Native("/mnt/a"), ""},
                                     {Native("/mnt/a/b"), ""},
                                     {Native("/media/usb/"), ""}};
  EXPECT_EQ(DriveIndexOf(Native(GetParam().folder), drives), GetParam().drive);
}

// Roots match by whole path parts, not by leading characters: "/mnt/ab" begins with the text
// "/mnt/a" but is a sibling, so it falls back to "/" at index 0. In the same way "/mnt/a/bc"
// belongs to 1 and not to 2. A relative path has no drive, even with "/" in the list.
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

// With no "/" in the list there is nothing to fall back on, so the answer is -1 rather than the
// first entry.
TEST(DriveIndexOfWithoutRootTest, IsNoneWhenNoDriveHoldsTheFolder) {
  EXPECT_EQ(DriveIndexOf(testing::Native("/home/ann"), {{testing::Native("/mnt/a"), ""}}), -1);
}

TEST(DriveIndexOfTest, TellsDrivesAndSharesApartOnWindows) {
  if (testing::kPosix) GTEST_SKIP() << "drive letters and shares are Windows paths";
  const std::vector<Drive> drives = {{"C:\\", ""}, {"D:\\", "Photos"}, {"\\\\server\\share", ""}};
  EXPECT_EQ(DriveIndexOf("D:\\", drives), 1);
  EXPECT_EQ(DriveIndexOf("D:\\2024\\june", drives), 1);
  EXPECT_EQ(DriveIndexOf("\\\\server\\share\\docs", drives), 2);
  // The share's name is only a prefix of this one, so the two are different shares.
  EXPECT_EQ(DriveIndexOf("\\\\server\\shared", drives), -1);
  EXPECT_EQ(DriveIndexOf("E:\\", drives), -1);

  // Each drive goes back to where the chooser last was on it; a drive root stays whole.
  const std::vector<ChooserDrive> kept = ChooserDrives(drives);
  // The separator has to stay here, because "C:" alone means the current folder on that drive to
  // Windows, not its root.
  EXPECT_EQ(kept[0].last_folder, "C:\\");
  EXPECT_EQ(kept[1].last_folder, "D:\\");
}

// Each drive remembers where the chooser was on it; a root given with its separator holds the
// folder the chooser reports without one.
TEST(ChooserDrivesTest, EachDriveRemembersTheLastFolderShownOnIt) {
  using testing::Native;
  MainWindowState state(Native("/home/ann"));
  state.SetDrives(ChooserDrives({{Native("/"), ""}, {Native("/media/usb/"), "STICK"}}));
  // ChooserDrives drops the trailing separator, and a drive not visited yet starts with its own
  // root as its last folder.
  EXPECT_EQ(state.Drives()[1].drive.root, Native("/media/usb"));
  EXPECT_EQ(state.Drives()[1].last_folder, Native("/media/usb"));
  // Setting the chooser folder does not file it, so each move is followed by a note. "/home/ann"
  // goes to drive 0, the photos to drive 1, and "/tmp" then replaces "/home/ann" on drive 0 while
  // drive 1 keeps its photos.
  NoteChooserFolder(state);
  state.SetChooserFolder(Native("/media/usb/photos"));
  NoteChooserFolder(state);
  state.SetChooserFolder(Native("/tmp"));
  NoteChooserFolder(state);
  EXPECT_EQ(state.Drives()[0].last_folder, Native("/tmp"));
  EXPECT_EQ(state.Drives()[1].last_folder, Native("/media/usb/photos"));
  EXPECT_EQ(ChooserDriveOf(state, Native("/media/usb/x")), 1);
}

// A drive picked from the open list counts always; one stepped to with the keys while the list
// is closed only when it is not the chooser's own.
TEST(ChooserDrivesTest, WhenADriveChoiceCounts) {
  using testing::Native;
  MainWindowState state(Native("/media/usb/photos"));
  state.SetDrives(ChooserDrives({{Native("/"), ""}, {Native("/media/usb"), ""}}));
  struct Case {
    int drive;
    bool stepped;
    bool counts;
  };
  // The chooser stands on drive 1, so stepping to 1 is the one choice of a real drive that does
  // not count. Index 2 is just past the end of the list and -1 is no choice at all; neither
  // counts, even when picked.
  for (const Case& c : {Case{0, false, true}, Case{1, false, true}, Case{0, true, true},
                        Case{1, true, false}, Case{2, false, false}, Case{-1, false, false}}) {
    EXPECT_EQ(DriveChoiceCounts(state, c.drive, c.stepped), c.counts)
        << c.drive << (c.stepped ? " stepped" : " picked");
  }
}

TEST(DriveItemTextTest, NamesTheDriveBesideItsRootWhenItHasAName) {
  // The name is added in brackets only if it is not empty and differs from the root, so a drive
  // named after its own mount point is not shown twice.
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
