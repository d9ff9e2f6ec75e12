#include "platform/folder_listing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "chooser/chooser_folder.h"
#include "chooser/folder_questions.h"
#include "state/main_window_state.h"
#include "support/test_support.h"
#include "view/folder_list.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// "été" in UTF-8: Windows stores it in UTF-16, and the program must get the same text back.
constexpr const char* kSummer = "\xC3\xA9t\xC3\xA9";

std::vector<std::string> Sorted(std::optional<std::vector<std::string>> names) {
  if (!names) return {"(cannot be listed)"};
  std::ranges::sort(*names);
  return *names;
}

class FolderListingTest : public ::testing::Test {
 protected:
  FolderListingTest() {
    fs::create_directories(NativePath(folder_ / kSummer));
    fs::create_directories(NativePath(folder_ / "alpha"));
    testing::WriteFile(folder_ / (std::string(kSummer) + ".txt"), "x");
    root_ = PathText(fs::canonical(folder_.Path()));
  }
  testing::CurrentFolderGuard restore_;
  TempFolder folder_;
  std::string root_;
};

TEST_F(FolderListingTest, ListsSubfoldersByTheirUtf8Names) {
  EXPECT_EQ(Sorted(ListSubfolders(root_)), (std::vector<std::string>{"alpha", kSummer}));
  EXPECT_EQ(testing::ReadFile(WithTrailingSeparator(root_) + kSummer + ".txt"), "x");
  std::string why;
  EXPECT_FALSE(ListSubfolders(WithTrailingSeparator(root_) + "missing", &why));
  EXPECT_FALSE(why.empty());
  fs::create_directory(NativePath(folder_ / "empty"));
  EXPECT_EQ(ListSubfolders(folder_ / "empty"), std::vector<std::string>{});
}

TEST_F(FolderListingTest, ChooserMovesIntoANonAsciiFolderAndListsIt) {
  MainWindowState state(PathText(fs::current_path()));
  const std::string summer = WithTrailingSeparator(root_) + kSummer;
  MoveChooserFolder(state, root_);
  MoveChooserFolder(state, kSummer);
  EXPECT_EQ(state.ChooserFolder(), summer);
  EXPECT_EQ(state.TargetText(), summer);

  fs::create_directory(NativePath(WithTrailingSeparator(summer) + kSummer));
  const FolderAnswer answer =
      AnswerOf({.purpose = FolderQuestion::Purpose::kList, .folder = state.ChooserFolder()});
  const FolderList list(state.ChooserFolder(),
                        std::make_shared<const std::vector<std::string>>(answer.subfolders));
  ASSERT_EQ(list.Size(), list.ChainLength() + 1);
  EXPECT_EQ(list.PathAt(list.ChainLength() - 1), summer);
  EXPECT_EQ(list.PathAt(list.ChainLength()), WithTrailingSeparator(summer) + kSummer);
  EXPECT_EQ(list.NameAt(list.ChainLength()), kSummer);
}

TEST_F(FolderListingTest, ChainStartsAtTheWholeRoot) {
  const FolderList list(root_);
  ASSERT_GE(list.ChainLength(), 2u);
  const std::string root = testing::Native("/");
  EXPECT_EQ(list.PathAt(0), root_.substr(0, root.size()));
  EXPECT_EQ(list.NameAt(0), list.PathAt(0));
  EXPECT_EQ(list.PathAt(list.ChainLength() - 1), root_);
  EXPECT_EQ(list.NameAt(list.ChainLength() - 1), FileNamePart(root_));
}

TEST_F(FolderListingTest, LeavesOutHiddenFoldersOnWindows) {
  if (testing::kPosix) GTEST_SKIP() << "a hidden folder is a Windows attribute";
  fs::create_directory(NativePath(folder_ / "secret"));
  ASSERT_TRUE(testing::MarkHidden(folder_ / "secret"));
  EXPECT_EQ(Sorted(ListSubfolders(root_)), (std::vector<std::string>{"alpha", kSummer}));
}

TEST(FolderListWindowsTest, ChainOfADriveAndAShare) {
  if (testing::kPosix) GTEST_SKIP() << "drive letters and shares are Windows paths";
  const FolderList drive("C:\\windows");
  ASSERT_GE(drive.ChainLength(), 2u);
  EXPECT_EQ(drive.PathAt(0), "C:\\");
  EXPECT_EQ(drive.PathAt(1), "C:\\windows");
  EXPECT_EQ(drive.NameAt(1), "windows");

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
