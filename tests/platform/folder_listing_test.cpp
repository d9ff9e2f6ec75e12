/*
 * Checks the listing of subfolders and the rows the chooser's FolderList makes of it, against a
 * small real tree that holds one non-ASCII name. The fixture builds that tree in a temporary
 * folder and keeps its path text in root_, which the tests extend and compare whole. Some tests
 * call ListSubfolders directly, others go through MoveChooserFolder or ChooserListOf. In a
 * FolderList the chain from the root down to the folder comes first, followed by its subfolders or
 * by a single row with the reason why they cannot be listed.
 */
#include "platform/folder_listing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "chooser/chooser_folder.h"
#include "state/main_window_state.h"
#include "support/chooser_list.h"
#include "support/test_support.h"
#include "view/folder_list.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// "été" in UTF-8: Windows stores it in UTF-16, and the program must get the same text back.
constexpr const char* kSummer = "\xC3\xA9t\xC3\xA9";

// Puts names in byte order, so that no test depends on the order in which the file system hands
// them out. In that order "alpha" (first byte 0x61) comes before kSummer (first byte 0xC3).
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::ranges::sort(names);
  return names;
}

// MoveChooserFolder changes the current folder of the whole process, so restore_ keeps that from
// carrying over into other tests.
class FolderListingTest : public ::testing::Test {
 protected:
  FolderListingTest() {
    fs::create_directories(NativePath(folder_ / kSummer));
    fs::create_directories(NativePath(folder_ / "alpha"));
    // A plain file beside the folders: a listing that let files through would return three names
    // here instead of two.
    testing::WriteFile(folder_ / (std::string(kSummer) + ".txt"), "x");
    // Canonical, because the tests compare whole path texts and a temporary folder may be reached
    // through a symbolic link.
    root_ = PathText(fs::canonical(folder_.Path()));
  }
  testing::CurrentFolderGuard restore_;
  TempFolder folder_;
  std::string root_;
};

// A failed listing is reported with its reason, but the check does not end the test: the caller
// goes on with an empty vector. Error() is asked for only when the check fails.
std::vector<std::string> Listed(const std::string& folder) {
  Result<std::vector<std::string>> names = ListSubfolders(folder);
  EXPECT_TRUE(names) << names.Error().Text();
  return Sorted(names ? *names : std::vector<std::string>{});
}

TEST_F(FolderListingTest, ListsSubfoldersByTheirUtf8Names) {
  EXPECT_EQ(Listed(root_), (std::vector<std::string>{"alpha", kSummer}));
  // The file can be read under its UTF-8 name, so its absence from the list above is not because
  // it was never created.
  EXPECT_EQ(testing::ReadFile(WithTrailingSeparator(root_) + kSummer + ".txt"), "x");
  // An empty folder is a success without names, unlike the errors tested below.
  EXPECT_TRUE(Listed(WithTrailingSeparator(root_) + "alpha").empty());
}

// A folder that is not there, or no folder at all, is not an empty one.
TEST_F(FolderListingTest, AFolderThatCannotBeOpenedIsAnErrorWithItsReason) {
  for (const std::string& name : {std::string("missing"), std::string(kSummer) + ".txt"}) {
    SCOPED_TRACE(name);
    const Result<std::vector<std::string>> names =
        ListSubfolders(WithTrailingSeparator(root_) + name);
    ASSERT_FALSE(names);
    EXPECT_FALSE(names.Error().Text().empty());
  }
}

TEST_F(FolderListingTest, ChooserListSaysWhyItHasNoSubfolders) {
  const std::string missing = WithTrailingSeparator(root_) + "missing";
  const FolderList list = testing::ChooserListOf(missing);
  ASSERT_EQ(list.Size(), list.ChainLength() + 1);
  EXPECT_EQ(list.PathAt(list.ChainLength() - 1), missing);
  // Rows count from 0: the chain takes 0 to ChainLength() - 1, so the message row's index is
  // ChainLength() itself.
  const std::size_t row = list.ChainLength();
  EXPECT_FALSE(list.IsFolderAt(row));
  EXPECT_EQ(list.PathAt(row), "");  // opening it goes nowhere
  EXPECT_FALSE(list.ListingError().empty());
  EXPECT_EQ(list.NameAt(row), "Cannot list: " + list.ListingError());
  EXPECT_EQ(list.DepthAt(row), list.ChainLength());
  EXPECT_EQ(list.IconAt(row), FolderIcon::kNone);
  EXPECT_EQ(list.TipAt(row), list.NameAt(row));  // whole, where the list cuts it short

  // The counterpart: root_ has two subfolders, so the last row is a real folder and no error text
  // is left.
  const FolderList readable = testing::ChooserListOf(root_);
  EXPECT_EQ(readable.ListingError(), "");
  EXPECT_TRUE(readable.IsFolderAt(readable.Size() - 1));
}

TEST_F(FolderListingTest, ChooserMovesIntoANonAsciiFolderAndListsIt) {
  MainWindowState state(PathText(fs::current_path()));
  const std::string summer = WithTrailingSeparator(root_) + kSummer;
  MoveChooserFolder(state, root_);
  // A bare name, resolved against the folder the previous move went to; the order of the two moves
  // matters.
  MoveChooserFolder(state, kSummer);
  EXPECT_EQ(state.ChooserFolder(), summer);
  EXPECT_EQ(state.TargetText(), summer);

  // Has to exist before the list is built, and gives it exactly one row below the chain.
  fs::create_directory(NativePath(WithTrailingSeparator(summer) + kSummer));
  const FolderList list = testing::ChooserListOf(state.ChooserFolder());
  ASSERT_EQ(list.Size(), list.ChainLength() + 1);
  EXPECT_EQ(list.PathAt(list.ChainLength() - 1), summer);
  EXPECT_EQ(list.PathAt(list.ChainLength()), WithTrailingSeparator(summer) + kSummer);
  EXPECT_EQ(list.NameAt(list.ChainLength()), kSummer);
}

TEST_F(FolderListingTest, ChainStartsAtTheWholeRoot) {
  const FolderList list(root_);
  ASSERT_GE(list.ChainLength(), 2u);
  const std::string root = testing::Native("/");
  // Only the length of the native root text is used; the expected root itself is cut from root_.
  EXPECT_EQ(list.PathAt(0), root_.substr(0, root.size()));
  EXPECT_EQ(list.NameAt(0), list.PathAt(0));
  EXPECT_EQ(list.PathAt(list.ChainLength() - 1), root_);
  EXPECT_EQ(list.NameAt(list.ChainLength() - 1), FileNamePart(root_));
}

TEST_F(FolderListingTest, LeavesOutHiddenFoldersOnWindows) {
  if (testing::kPosix) GTEST_SKIP() << "a hidden folder is a Windows attribute";
  fs::create_directory(NativePath(folder_ / "secret"));
  ASSERT_TRUE(testing::MarkHidden(folder_ / "secret"));
  // The same two names as without "secret": the hidden folder is left out and its neighbours stay.
  EXPECT_EQ(Listed(root_), (std::vector<std::string>{"alpha", kSummer}));
}

TEST(FolderListWindowsTest, ChainOfADriveAndAShare) {
  if (testing::kPosix) GTEST_SKIP() << "drive letters and shares are Windows paths";
  const FolderList drive("C:\\windows");
  ASSERT_GE(drive.ChainLength(), 2u);
  EXPECT_EQ(drive.PathAt(0), "C:\\");
  EXPECT_EQ(drive.PathAt(1), "C:\\windows");
  EXPECT_EQ(drive.NameAt(1), "windows");

  // Server and share together form the root, so the chain has three entries: the share, docs and
  // 2024.
  const FolderList share("\\\\server\\share\\docs\\2024");
  ASSERT_EQ(share.ChainLength(), 3u);
  EXPECT_EQ(share.PathAt(0), "\\\\server\\share\\");
  EXPECT_EQ(share.PathAt(2), "\\\\server\\share\\docs\\2024");
  EXPECT_EQ(share.NameAt(1), "docs");

  // A drive's current folder ("C:") or the current drive's root ("\\x") says nothing whole.
  EXPECT_EQ(FolderList("C:").Size(), 0u);
  EXPECT_EQ(FolderList("\\windows").Size(), 0u);
}

}  // namespace
}  // namespace tarnwick
