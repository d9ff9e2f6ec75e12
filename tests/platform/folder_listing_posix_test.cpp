// A listing that opens and then breaks off, as on a damaged disk: made for real with an ext4 image
// whose folder has a block that fails its checksum.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "chooser/folder_questions.h"
#include "commands/selection.h"
#include "platform/folder_listing.h"
#include "platform/system_error.h"
#include "state/main_window_state.h"
#include "support/mounted_file_system.h"
#include "support/test_support.h"
#include "view/folder_list.h"
#include "view/window_view.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::RunCommand;
using testing::TempFolder;

constexpr int kBlockSize = 1024;

class DamagedFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a disk image needs root";
    // Enough folders for several blocks, indexed (as the kernel makes a folder that grows), so
    // that the listing reads them all before it hands out the first name.
    const std::string tree = folder_ / "tree";
    for (int i = 0; i < 300; ++i) {
      fs::create_directories(fs::path(tree) / "d" /
                             ("a_folder_with_a_longer_name_" + std::to_string(i)));
    }
    image_ = folder_ / "disk.img";
    mounted_ = folder_ / "mounted";
    fs::create_directory(mounted_);
    std::string output;
    ASSERT_EQ(RunCommand({"mkfs.ext4", "-q", "-F", "-b", std::to_string(kBlockSize), "-d", tree,
                          image_, "8M"},
                         &output),
              0)
        << output;
    ASSERT_EQ(RunCommand({"e2fsck", "-f", "-y", "-D", image_}, &output) & ~1, 0) << output;
    // The folder's third block, zeroed where the disk keeps it.
    ASSERT_EQ(RunCommand({"debugfs", "-R", "bmap /d 2", image_}, &output), 0) << output;
    const long block = std::stol(output.substr(output.find_last_of('\n', output.size() - 2) + 1));
    std::fstream disk(image_, std::ios::in | std::ios::out | std::ios::binary);
    disk.seekp(block * kBlockSize);
    disk.write(std::string(kBlockSize, '\0').data(), kBlockSize);
    disk.close();
    ASSERT_TRUE(disk);
    ASSERT_EQ(RunCommand({"mount", "-o", "loop,errors=continue", image_, mounted_}, &output), 0)
        << output;
    mounted_now_ = true;
  }

  void TearDown() override {
    if (mounted_now_ && ::umount2(mounted_.c_str(), 0) != 0) {
      ::umount2(mounted_.c_str(), MNT_DETACH);
    }
  }

  TempFolder folder_;
  std::string image_;
  std::string mounted_;
  bool mounted_now_ = false;
};

TEST_F(DamagedFolderTest, ABrokenOffListingIsAnErrorWithItsReason) {
  // The disk itself reads: its root lists as it should.
  const Result<std::vector<std::string>> root = ListSubfolders(mounted_);
  ASSERT_TRUE(root) << root.Error().Text();
  EXPECT_EQ(root->size(), 2u);  // d and lost+found

  const std::string damaged = mounted_ + "/d";
  const Result<std::vector<std::string>> listed = ListSubfolders(damaged);
  ASSERT_FALSE(listed);
  EXPECT_EQ(listed.Error(), SystemError{EBADMSG});

  // The chooser can still move into it, and says why it lists nothing below it.
  testing::ScriptedWorld world;  // puts the current folder back
  MainWindowState state(mounted_);
  const FolderQuestion open{.purpose = FolderQuestion::Purpose::kOpen, .folder = damaged};
  FolderAnswered(state, world.services, open, AnswerOf(open));
  EXPECT_EQ(state.ChooserFolder(), damaged);
  const FolderList list = ChooserList(state);
  ASSERT_EQ(list.Size(), list.ChainLength() + 1);
  EXPECT_EQ(list.PathAt(list.ChainLength() - 1), damaged);
  EXPECT_EQ(list.ListingError(), SystemErrorText(EBADMSG));
  EXPECT_FALSE(list.IsFolderAt(list.ChainLength()));
  EXPECT_EQ(list.NameAt(list.ChainLength()), "Cannot list: " + SystemErrorText(EBADMSG));
}

}  // namespace
}  // namespace tarnwick
