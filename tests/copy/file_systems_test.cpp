// Copies, replacements, moves and settings writes on the file systems backups really go to,
// each with its own ways to lose a file: FAT stores no modes, FAT and exFAT keep times to a
// second or two, a bindfs view hides which file is which, and an sshfs share also numbers a file
// anew after a link or a rename and keeps what it read while the server's side changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "copy/copy_test_fixture.h"
#include "support/mounted_file_system.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::ActBeforeBlock;
using testing::Blocks;
using testing::CopyCommandTest;
using testing::FileSystemKind;
using testing::Inside;
using testing::kCopy;
using testing::kMove;
using testing::MountedFileSystem;
using testing::ReadFile;
using testing::WriteFile;

// A file with just `contents`. FUSE's FAT server ignores O_TRUNC, so an ofstream would leave the
// tail of a longer file there.
void Rewrite(const std::string& path, const std::string& contents) {
  fs::remove(path);
  WriteFile(path, contents);
}

// The names in `folder` once FUSE has let go of the files it hid. A FUSE server hides a file that
// is renamed over while still open (the settings write holds its lock on the old velmo.ini) as
// ".fuse_hidden...", and removes it when the last handle has closed, which it hears of a moment
// later.
std::vector<std::string> SettledNamesIn(const std::string& folder) {
  const auto hidden_by_fuse = [](const std::string& name) {
    return name.starts_with(".fuse_hidden");
  };
  std::vector<std::string> names = testing::NamesIn(folder);
  for (int wait = 0; wait < 200 && std::ranges::any_of(names, hidden_by_fuse); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    names = testing::NamesIn(folder);
  }
  return names;
}

// The source and the output folder on the mounted file system.
class FileSystemTest : public CopyCommandTest,
                       public ::testing::WithParamInterface<FileSystemKind> {
 protected:
  void SetUp() override {
    mount_ = std::make_unique<MountedFileSystem>(GetParam(), PathText(folder.Path()));
    if (!mount_->Mounted()) GTEST_SKIP() << mount_->Reason();
    const std::string on = mount_->Folder();
    fs::create_directories(on + "/src");
    fs::create_directories(on + "/out");
    source_ = on + "/src/report.txt";
    out_ = on + "/out";
    WriteFile(source_, "twelve bytes");
    state_.SetSourceText(source_);
    state_.SetTargetText(out_);
  }

  // Unmounted before the temporary folder goes.
  std::unique_ptr<MountedFileSystem> mount_;
};

TEST_P(FileSystemTest, CopiesAndReplacesAnEarlierCopy) {
  Button1Click(state_, services);
  Rewrite(source_, "a second, longer version");
  Button1Click(state_, services);
  Rewrite(source_, "third");
  Button1Click(state_, services);

  EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().front();
  EXPECT_EQ(ReadFile(Out("report.txt")), "third");
  EXPECT_EQ(FilesIn(out_), std::vector<std::string>{"report.txt"});
  EXPECT_EQ(AutoExecuteCaption(state_), "DONE");
}

TEST_P(FileSystemTest, MoveDeletesOnlyASourceThatMatchesItsCopy) {
  struct Case {
    const char* what;
    std::function<void(const std::string& source)> change;
    bool source_deleted;
  };
  const Case cases[] = {
      {"unchanged", [](const std::string&) {}, true},
      // Within the second the file was written in: FAT and exFAT keep no finer time, so only
      // its contents tell.
      {"edited in place at the same size",
       [](const std::string& source) {
         std::fstream(source, std::ios::in | std::ios::out | std::ios::binary) << "EDITED";
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.shown.clear();
    fs::remove(Out("report.txt"));
    const std::string original = Blocks(6);
    Rewrite(source_, original);
    state_.SetAutoDelete(kMove);
    services.write_block = ActBeforeBlock(3, [&] { c.change(source_); });

    Button1Click(state_, services);

    EXPECT_EQ(ReadFile(Out("report.txt")), original);
    EXPECT_EQ(AutoExecuteCaption(state_), "DONE");
    if (c.source_deleted) {
      EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().front();
      EXPECT_FALSE(fs::exists(source_));
    } else {
      ExpectWarning(source_ + " could not be deleted.");
      EXPECT_EQ(ReadFile(source_).substr(0, 6), "EDITED");
    }
    EXPECT_EQ(FilesIn(out_), std::vector<std::string>{"report.txt"});
  }
}

TEST_P(FileSystemTest, SettingsFileIsWrittenAgainAndAgain) {
  const std::string settings_path = mount_->Folder() + "/job/velmo.ini";
  fs::create_directories(mount_->Folder() + "/job");
  SettingsFile settings(settings_path);
  for (const bool on : {true, false, true}) {
    settings.WriteSettingFlag("Name", "Auto", on);
    EXPECT_EQ(settings.ReadSettingFlag("Name", "Auto", !on), on);
  }
  EXPECT_EQ(SettledNamesIn(mount_->Folder() + "/job"), std::vector<std::string>{"velmo.ini"});
}

INSTANTIATE_TEST_SUITE_P(Mounted, FileSystemTest,
                         ::testing::Values(FileSystemKind::kTmpfs, FileSystemKind::kExt4,
                                           FileSystemKind::kFat32, FileSystemKind::kExfat,
                                           FileSystemKind::kBindfsView, FileSystemKind::kSshfs),
                         [](const auto& info) { return std::string(testing::NameOf(info.param)); });

// An sshfs share from an sshd on 127.0.0.1, and the server's own side of it, where a change is
// made as another client of the share would make it.
class SshfsTest : public CopyCommandTest {
 protected:
  void SetUp() override {
    share_ = std::make_unique<MountedFileSystem>(FileSystemKind::kSshfs, PathText(folder.Path()));
    if (!share_->Mounted()) GTEST_SKIP() << share_->Reason();
    fs::create_directories(share_->Real() + "/src");
    fs::create_directories(share_->Real() + "/out");
  }

  std::string OnShare(std::string_view path) const { return Inside(share_->Folder(), path); }
  std::string OnServer(std::string_view path) const { return Inside(share_->Real(), path); }

  // A move of `source` into `target`, which is to end with the source gone: the box shown, if any.
  void Move(const std::string& source, const std::string& target, const std::string& contents) {
    boxes.shown.clear();
    state_.SetCopyDone(false);
    Rewrite(source, contents);
    state_.SetSourceText(source);
    state_.SetTargetText(target);
    state_.SetAutoDelete(kMove);
    Button1Click(state_, services);
  }

  // Unmounted, and its sshd stopped, before the temporary folder goes.
  std::unique_ptr<MountedFileSystem> share_;
};

TEST_F(SshfsTest, MovesFromTheShareAndOntoIt) {
  struct Case {
    const char* what;
    std::string source;
    std::string target;
  };
  const Case cases[] = {
      {"from the share to a local folder", OnShare("src/report.txt"), out_},
      {"from a local folder onto the share", source_, OnShare("out")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string original = Blocks(6);
    Move(c.source, c.target, original);

    EXPECT_TRUE(boxes.shown.empty())
        << boxes.shown.front().text << " (" << boxes.shown.front().reason << ")";
    EXPECT_EQ(ReadFile(Inside(c.target, "report.txt")), original);
    EXPECT_FALSE(fs::exists(c.source));
    EXPECT_EQ(FilesIn(c.target), std::vector<std::string>{"report.txt"});
    EXPECT_EQ(AutoExecuteCaption(state_), "DONE");
  }
}

// Another client changes the source while it is copied. sshfs serves the mount's reads and sizes
// of the file from what it already holds, so only reads that reach the server show the change;
// one that grew the file shows only to a read that starts before the end the mount knows.
TEST_F(SshfsTest, MoveKeepsASourceChangedOnTheServerDuringTheCopy) {
  struct Case {
    const char* what;
    std::ios::openmode mode;
    const char* change;
    std::size_t at;  // where the change shows in the source afterwards
  };
  const std::string original = Blocks(6);
  for (const Case& c : {Case{"edited in place", std::ios::in | std::ios::out, "EDITED", 0},
                        Case{"grown", std::ios::app, "MORE", original.size()}}) {
    SCOPED_TRACE(c.what);
    services.write_block = ActBeforeBlock(3, [&] {
      std::fstream(OnServer("src/report.txt"), c.mode | std::ios::binary) << c.change;
    });
    fs::remove(Out("report.txt"));
    Move(OnShare("src/report.txt"), out_, original);

    ExpectWarning(OnShare("src/report.txt") + " could not be deleted.");
    EXPECT_EQ(ReadFile(OnServer("src/report.txt")).substr(c.at, std::strlen(c.change)), c.change);
    EXPECT_EQ(ReadFile(Out("report.txt")), original);
    EXPECT_EQ(AutoExecuteCaption(state_), "DONE");
  }
}

// A target folder that is another view of the source's own folder, where the file system cannot
// tell the two names are one file, and where no new file may be made: the copy is written over
// the destination in place, which is the source itself, and must give it back its own bytes.
TEST_F(CopyCommandTest, CopyOntoTheSourceThroughAnotherViewOfItsFolderKeepsItWhole) {
  const std::string original = Blocks(5) + "and a tail";
  WriteFile(source_, original);
  MountedFileSystem view(PathText(folder.Path() / "src"), PathText(folder.Path()));
  if (!view.Mounted()) GTEST_SKIP() << view.Reason();
  state_.SetTargetText(view.Folder());
  for (const OptionState auto_delete : {kCopy, kMove}) {
    SCOPED_TRACE(std::string(CaptionOf(auto_delete, caption::kAutoDelete)));
    boxes.shown.clear();
    state_.SetAutoDelete(auto_delete);
    {
      const testing::FolderTakingNoNewFiles locked(folder / "src");
      if (!locked.Made()) GTEST_SKIP() << locked.Reason();
      Button1Click(state_, services);
    }
    EXPECT_EQ(ReadFile(source_), original);
    if (auto_delete == kMove) {
      ExpectWarning(source_ + " could not be deleted.");
    } else {
      EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().front();
    }
  }
  EXPECT_EQ(FilesIn(folder / "src"), std::vector<std::string>{"report.txt"});
}

}  // namespace
}  // namespace tarnwick
