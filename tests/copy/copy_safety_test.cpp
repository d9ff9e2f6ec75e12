// What a copy does when the world changes under it: the source edited or replaced during a move,
// the destination created by someone else, the copy stopped or killed, a folder that takes no
// new file, and what a replaced file keeps.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "copy/copy_test_fixture.h"
#include "support/other_process.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::ActBeforeBlock;
using testing::Blocks;
using testing::CopyCommandTest;
using testing::kCopy;
using testing::kMove;
using testing::OtherProcess;
using testing::OtherProcessJob;
using testing::ReadFile;
using testing::WriteFile;

// Moves the modification time an hour back, so a change in the same clock tick as the file's
// creation still shows.
void Backdate(const std::string& path) {
  fs::last_write_time(NativePath(path),
                      fs::last_write_time(NativePath(path)) - std::chrono::hours(1));
}

std::uint64_t FileIndexOf(const std::string& path) {
  const std::optional<FileSnapshot> snapshot = SnapshotOf(path);
  return snapshot ? snapshot->file_index : 0;
}

enum class MoveOutcome { kSourceDeleted, kSourceKeptAfterCopy, kNotCopied };

struct SourceChange {
  const char* name;
  std::function<void(const std::string& source)> change;
  MoveOutcome outcome;
  // The contents afterwards where they differ from the source's at the start.
  std::optional<std::string> source_after = std::nullopt;
  std::optional<std::string> copy_after = std::nullopt;
  const char* unless_windows = nullptr;  // why Windows cannot make this change
};

void PrintTo(const SourceChange& c, std::ostream* os) { *os << c.name; }

class SourceChangeDuringMoveTest : public CopyCommandTest,
                                   public ::testing::WithParamInterface<SourceChange> {};

TEST_P(SourceChangeDuringMoveTest, DeletesOnlyTheUnchangedFileItCopied) {
  const SourceChange& c = GetParam();
  if (!testing::kPosix && c.unless_windows != nullptr) GTEST_SKIP() << c.unless_windows;
  const std::string original = Blocks(6);
  WriteFile(source_, original);
  Backdate(source_);
  state_.SetAutoDelete(kMove);
  services.write_block = ActBeforeBlock(3, [&] { c.change(source_); });

  Button1Click(state_, services);

  const std::string copy = Out("report.txt");
  const std::string source_after = c.source_after.value_or(original);
  switch (c.outcome) {
    case MoveOutcome::kSourceDeleted:
      EXPECT_TRUE(boxes.shown.empty());
      EXPECT_FALSE(fs::exists(source_));
      EXPECT_EQ(ReadFile(copy), original);
      break;
    case MoveOutcome::kSourceKeptAfterCopy:
      ExpectWarning(source_ + " could not be deleted.");
      EXPECT_EQ(ReadFile(source_), source_after);
      EXPECT_EQ(ReadFile(copy), c.copy_after.value_or(original));
      EXPECT_EQ(AutoExecuteCaption(state_), "DONE");
      EXPECT_FALSE(state_.CopyEnabled());
      break;
    case MoveOutcome::kNotCopied:
      ExpectWarning(source_ + " could not be copied.");
      EXPECT_EQ(ReadFile(source_), source_after);
      EXPECT_TRUE(FilesIn(out_).empty());
      EXPECT_EQ(AutoExecuteCaption(state_), "Auto Execute");
      break;
  }
}

std::string EditedAtTheStart(std::string text) {
  text.replace(0, 6, "EDITED");
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SourceChangeDuringMoveTest,
    ::testing::Values(
        SourceChange{"unchanged", [](const std::string&) {}, MoveOutcome::kSourceDeleted},
        // An editor's save: a new file renamed over the old name.
        SourceChange{"replaced_by_a_new_version",
                     [](const std::string& source) {
                       WriteFile(source + ".new", "the new version");
                       fs::rename(NativePath(source + ".new"), NativePath(source));
                     },
                     MoveOutcome::kSourceKeptAfterCopy, "the new version", std::nullopt,
                     "Windows refuses to rename a file over one that is open (the copy's)"},
        // The same, the old version kept as a backup: Windows allows this one.
        SourceChange{"replaced_by_a_new_version_keeping_a_backup",
                     [](const std::string& source) {
                       WriteFile(source + ".new", "the new version");
                       fs::rename(NativePath(source), NativePath(source + ".bak"));
                       fs::rename(NativePath(source + ".new"), NativePath(source));
                     },
                     MoveOutcome::kSourceKeptAfterCopy, "the new version"},
        SourceChange{
            "edited_in_place_at_the_same_size",
            [](const std::string& source) {
              std::fstream(NativePath(source), std::ios::in | std::ios::out | std::ios::binary)
                  << "EDITED";
            },
            MoveOutcome::kSourceKeptAfterCopy, EditedAtTheStart(Blocks(6))},
        SourceChange{"attributes_changed", &testing::ChangeAttributesOnly,
                     MoveOutcome::kSourceKeptAfterCopy},
        // Read on to the new end.
        SourceChange{"grown",
                     [](const std::string& source) {
                       std::ofstream(NativePath(source), std::ios::app | std::ios::binary)
                           << "more";
                     },
                     MoveOutcome::kSourceKeptAfterCopy, Blocks(6) + "more", Blocks(6) + "more"},
        // Cut below the three blocks already read: the copy is longer than the source now.
        SourceChange{
            "shrunk",
            [](const std::string& source) { fs::resize_file(NativePath(source), kCopyBlockSize); },
            MoveOutcome::kNotCopied, Blocks(1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CopyCommandTest, DestinationCreatedDuringTheCopyIsLeftAlone) {
  const std::string original = Blocks(6);
  const std::string destination = Out("report.txt");
  for (OptionState auto_delete : {kCopy, kMove}) {
    SCOPED_TRACE(std::string(CaptionOf(auto_delete, caption::kAutoDelete)));
    boxes.shown.clear();
    fs::remove(destination);
    WriteFile(source_, original);
    state_.SetAutoDelete(auto_delete);
    // Another program, or a second job with Auto Name in the same second, takes the name.
    services.write_block = ActBeforeBlock(3, [&] { WriteFile(destination, "someone else's"); });

    Button1Click(state_, services);

    ExpectWarning(source_ + " could not be copied.");
    EXPECT_EQ(ReadFile(destination), "someone else's");
    EXPECT_EQ(FilesIn(out_), std::vector<std::string>{"report.txt"});
    EXPECT_EQ(ReadFile(source_), original);
    EXPECT_EQ(AutoExecuteCaption(state_), "Auto Execute");
    EXPECT_TRUE(state_.CopyEnabled());
  }
}

// An editor's save of the destination while a long copy runs: the newer file is not replaced
// by a copy of what was there before it.
TEST_F(CopyCommandTest, DestinationSavedAnewDuringTheCopyIsLeftAlone) {
  const std::string original = Blocks(6);
  const std::string destination = Out("report.txt");
  for (const OptionState auto_delete : {kCopy, kMove}) {
    SCOPED_TRACE(std::string(CaptionOf(auto_delete, caption::kAutoDelete)));
    boxes.shown.clear();
    WriteFile(destination, "the version we started from");
    WriteFile(source_, original);
    state_.SetAutoDelete(auto_delete);
    services.write_block = ActBeforeBlock(3, [&] {
      WriteFile(destination + ".new", "a newer version");
      fs::rename(NativePath(destination + ".new"), NativePath(destination));
    });

    Button1Click(state_, services);

    ExpectWarning(source_ + " could not be copied.");
    EXPECT_EQ(ReadFile(destination), "a newer version");
    EXPECT_EQ(FilesIn(out_), std::vector<std::string>{"report.txt"});
    EXPECT_EQ(ReadFile(source_), original);
    EXPECT_EQ(AutoExecuteCaption(state_), "Auto Execute");
  }
}

// A stick or a share that spoils what it is given, while saying all was written: the move reads
// its copy back and keeps the source.
TEST_F(CopyCommandTest, MoveWhoseCopyCameOutSpoiledKeepsItsSource) {
  const std::string original = Blocks(6);
  WriteFile(source_, original);
  state_.SetAutoDelete(kMove);
  int calls = 0;
  services.write_block = [&](ReplacementFile& output, const char* data, std::size_t size) {
    std::string block(data, size);
    if (++calls == 4) block[100] ^= 0x20;
    return output.Write(block.data(), block.size());
  };

  Button1Click(state_, services);

  ExpectWarning(source_ + " could not be deleted.");
  EXPECT_EQ(ReadFile(source_), original);
  EXPECT_EQ(ReadFile(Out("report.txt")).size(), original.size());
  EXPECT_EQ(AutoExecuteCaption(state_), "DONE");
}

TEST_F(CopyCommandTest, CancelledCopyChangesNothing) {
  struct StopAtSecondBlock : CopyProgress {
    void CopyStarted(std::uint64_t) override { blocks = 0; }
    bool BlockCopied(std::uint64_t) override { return ++blocks < 2; }
    void CopyFinished() override {}
    int blocks = 0;
  } stopper;
  services.copy_progress = &stopper;
  const std::string original = Blocks(6);
  const std::string destination = Out("report.txt");
  struct Case {
    OptionState auto_delete;
    std::optional<std::string> earlier;
  };
  for (const Case& c : {Case{kCopy, std::nullopt}, Case{kMove, std::nullopt},
                        Case{kCopy, "earlier"}, Case{kMove, "earlier"}}) {
    SCOPED_TRACE(std::string(CaptionOf(c.auto_delete, caption::kAutoDelete)) +
                 (c.earlier ? ", earlier copy" : ""));
    fs::remove(destination);
    if (c.earlier) WriteFile(destination, *c.earlier);
    WriteFile(source_, original);
    state_.SetAutoDelete(c.auto_delete);

    Button1Click(state_, services);

    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(stopper.blocks, 2);
    EXPECT_EQ(FilesIn(out_),
              c.earlier ? std::vector<std::string>{"report.txt"} : std::vector<std::string>{});
    if (c.earlier) {
      EXPECT_EQ(ReadFile(destination), *c.earlier);
    }
    EXPECT_EQ(ReadFile(source_), original);
    EXPECT_EQ(AutoExecuteCaption(state_), "Auto Execute");
    EXPECT_TRUE(state_.CopyEnabled());
  }
}

// The copy runs in another process that stops in the middle of the copy until it is killed.
TEST_F(CopyCommandTest, KilledCopyLeavesNothingBehind) {
  const std::string original = Blocks(8);
  const std::string destination = Out("report.txt");
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "replacing an earlier copy" : "new copy");
    fs::remove(NativePath(destination));
    if (earlier) WriteFile(destination, "earlier");
    WriteFile(source_, original);
    const std::vector<std::string> before = FilesIn(out_);

    OtherProcess copy({.kind = OtherProcessJob::Kind::kStoppedCopy,
                       .source = source_,
                       .destination = destination,
                       .move = true});
    ASSERT_TRUE(copy.WaitUntilReady()) << "the copy ended before it was stopped";
    std::vector<std::string> during = FilesIn(out_);
    if (!testing::kUnnamedTemporaryFiles) {
      // Only a hidden temporary file, marked to go when its last handle closes.
      ASSERT_EQ(during.size(), before.size() + 1);
      std::erase_if(during, [](const std::string& name) { return name.starts_with(".tarnwick-"); });
    }
    EXPECT_EQ(during, before) << "a copy in progress has no name";

    EXPECT_TRUE(copy.Kill());
    EXPECT_EQ(FilesIn(out_), before);
    if (earlier) {
      EXPECT_EQ(ReadFile(destination), "earlier");
    }
    EXPECT_EQ(ReadFile(source_), original);
  }
}

TEST_F(CopyCommandTest, OurOldUnlockedTemporaryFilesAreRemovedByTheNextCopy) {
  enum Age { kOld, kAfterTheCopyBegan };
  struct Leftover {
    const char* name;
    bool folder;
    Age age;
    bool locked;  // by a copy that is still running
    bool removed;
    bool ours = true;  // carries the mark of our temporary files
  };
  const Leftover leftovers[] = {
      {".tarnwick-a1B2c3", false, kOld, false, true},
      {".tarnwick-d4E5f6", false, kOld, true, false},
      {".tarnwick-g7H8i9", false, kAfterTheCopyBegan, false, false},
      {".tarnwick-j0K1l2", true, kOld, false, false},
      {".tarnwick-notes", false, kOld, false, false},
      {".tarnwick-m3N4o5.txt", false, kOld, false, false},
      {"tarnwick-p6Q7r8", false, kOld, false, false},
      // A user's own file that happens to have such a name.
      {".tarnwick-s9T0u1", false, kOld, false, false, false},
  };
  bool marks_kept = true;  // else the name, the age and the lock are all a copy goes by
  std::vector<std::unique_ptr<testing::HeldLikeARunningWrite>> held;
  for (const Leftover& leftover : leftovers) {
    const std::string path = Out(leftover.name);
    if (leftover.folder) {
      fs::create_directory(path);  // made before the copy begins, so old enough
    } else {
      WriteFile(path, "half a copy");
      marks_kept = testing::SetOurTemporaryMark(path, leftover.ours) && marks_kept;
      fs::last_write_time(
          path, fs::file_time_type::clock::now() +
                    (leftover.age == kOld ? -std::chrono::hours(1) : std::chrono::hours(1)));
    }
    if (leftover.locked) {
      held.push_back(std::make_unique<testing::HeldLikeARunningWrite>(path));
      ASSERT_TRUE(held.back()->Held());
    }
  }

  Button1Click(state_, services);

  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(ReadFile(Out("report.txt")), "twelve bytes");
  for (const Leftover& leftover : leftovers) {
    const bool removed =
        leftover.removed || (!leftover.ours && !marks_kept && leftover.age == kOld);
    EXPECT_EQ(fs::exists(Out(leftover.name)), !removed) << leftover.name;
  }
}

TEST_F(CopyCommandTest, FolderThatTakesNoNewFileGetsTheCopyWrittenInPlace) {
  const std::string destination = Out("report.txt");
  const std::string earlier = "an earlier copy, longer than the new one";
  struct Case {
    OptionState auto_delete;
    bool earlier_copy;
  };
  for (const Case& c : {Case{kCopy, true}, Case{kMove, true}, Case{kCopy, false}}) {
    SCOPED_TRACE(std::string(CaptionOf(c.auto_delete, caption::kAutoDelete)) +
                 (c.earlier_copy ? ", earlier copy" : ", no copy yet"));
    boxes.shown.clear();
    state_.SetAutoExecute(OptionState::kAsBuilt);
    state_.SetCopyDone(false);
    state_.SetCopyEnabled(true);
    WriteFile(source_, "twelve bytes");
    fs::remove(destination);
    if (c.earlier_copy) WriteFile(destination, earlier);
    const std::uint64_t file_index = FileIndexOf(destination);
    state_.SetAutoDelete(c.auto_delete);
    {
      const testing::FolderTakingNoNewFiles locked(out_);
      if (!locked.Made()) GTEST_SKIP() << locked.Reason();
      Button1Click(state_, services);
    }
    if (c.earlier_copy) {
      EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().front();
      EXPECT_EQ(ReadFile(destination), "twelve bytes");
      EXPECT_EQ(FileIndexOf(destination), file_index) << "written in place";
      EXPECT_EQ(AutoExecuteCaption(state_), "DONE");
      EXPECT_EQ(fs::exists(source_), !(state_.AutoDelete() == OptionState::kOn));
    } else {
      ExpectWarning(source_ + " could not be copied.");
      EXPECT_TRUE(FilesIn(out_).empty());
      EXPECT_TRUE(fs::exists(source_));
    }
  }
}

// Written over in place, a copy that fails on the way leaves a file that is neither the earlier
// copy nor the new one: the warning says so, instead of the plain one that promises the earlier
// copy stands, and a move keeps its source.
TEST_F(CopyCommandTest, FailureWhileWritingInPlaceSaysTheDestinationIsIncomplete) {
  WriteFile(Out("report.txt"), std::string(6 * kCopyBlockSize, 'e'));
  WriteFile(source_, Blocks(6));
  state_.SetAutoDelete(kMove);
  int calls = 0;
  services.write_block = [&calls](ReplacementFile& output, const char* data, std::size_t size) {
    return output.Write(data, ++calls == 3 ? size / 2 : size);
  };
  {
    const testing::FolderTakingNoNewFiles locked(out_);
    if (!locked.Made()) GTEST_SKIP() << locked.Reason();
    Button1Click(state_, services);
  }
  ExpectWarning(source_ +
                    " could not be copied, and the file at the destination is left "
                    "incomplete.",
                "the disk took only part of a block");
  EXPECT_EQ(state_.LastCopy(), CopyOutcome::kIncomplete);
  EXPECT_EQ(boxes.shown[0].event, EventType::kError);
  EXPECT_EQ(ReadFile(source_), Blocks(6));
  EXPECT_EQ(AutoExecuteCaption(state_), "Auto Execute");
}

// A folder that takes new names but never lets one go (chattr +a): a copy over an earlier one
// is written in place, and nothing is left behind that could never be removed.
TEST_F(CopyCommandTest, AppendOnlyFolderGetsItsCopiesAndNoNameItCannotRemove) {
  const std::string destination = Out("report.txt");
  const testing::AppendOnlyFolder append_only(out_);
  if (!append_only.Made()) GTEST_SKIP() << append_only.Reason();
  Button1Click(state_, services);
  const std::uint64_t file_index = FileIndexOf(destination);
  struct Case {
    OptionState auto_delete;
    const char* source;
  };
  for (const Case& c : {Case{kCopy, "a second, longer version"}, Case{kMove, "third"}}) {
    SCOPED_TRACE(std::string(CaptionOf(c.auto_delete, caption::kAutoDelete)));
    WriteFile(source_, c.source);
    state_.SetAutoDelete(c.auto_delete);
    Button1Click(state_, services);
    EXPECT_EQ(ReadFile(destination), c.source);
    EXPECT_EQ(FileIndexOf(destination), file_index) << "written in place";
  }
  EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().front();
  EXPECT_EQ(FilesIn(out_), std::vector<std::string>{"report.txt"});
  EXPECT_FALSE(fs::exists(source_));
}

// In a shared folder with the sticky bit (as /tmp), a user may write another user's file that
// everybody may write, but not rename a file over it: the copy is written over it in place.
TEST_F(CopyCommandTest, SharedFolderThatRefusesTheRenameGetsTheCopyWrittenInPlace) {
  constexpr unsigned kNobody = 65534;
  if (!testing::kPosix) GTEST_SKIP() << "Linux's sticky folders";
  if (!testing::posix::RunningAsRoot()) GTEST_SKIP() << "needs root to act as another user";
  fs::permissions(folder.Path(), fs::perms(0755));
  fs::permissions(folder / "app", fs::perms(0777));
  fs::permissions(folder / "src", fs::perms(0777));
  fs::permissions(out_, fs::perms(01777));
  const std::string destination = Out("report.txt");
  for (const OptionState auto_delete : {kCopy, kMove}) {
    SCOPED_TRACE(std::string(CaptionOf(auto_delete, caption::kAutoDelete)));
    WriteFile(destination, "root's earlier copy, longer than the new one");
    fs::permissions(destination, fs::perms(0666));
    WriteFile(source_, "twelve bytes");
    fs::permissions(source_, fs::perms(0644));
    const std::uint64_t file_index = FileIndexOf(destination);
    state_.SetAutoDelete(auto_delete);
    const int status = testing::posix::RunAs(kNobody, [&] {
      Button1Click(state_, services);
      return boxes.shown.empty() ? 0 : 1;
    });
    ASSERT_NE(status, 77) << "cannot become another user";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(destination), "twelve bytes");
    EXPECT_EQ(FileIndexOf(destination), file_index) << "written in place";
    EXPECT_EQ(FilesIn(out_), std::vector<std::string>{"report.txt"});
    EXPECT_EQ(fs::exists(source_), auto_delete != kMove);
  }
}

// No room for another file is no reason to overwrite in place: that would spoil the earlier
// copy for a copy that may fail the same way.
TEST_F(CopyCommandTest, FolderWithoutRoomForAnotherFileKeepsTheEarlierCopy) {
  // The folder itself and the earlier copy take the only two inodes.
  testing::TmpfsMount full(folder.Path() / "full", "1m,nr_inodes=2");
  if (!full.Mounted()) GTEST_SKIP() << "needs a tmpfs, which only root on Linux may mount";
  WriteFile(folder / "full/report.txt", "earlier");
  ASSERT_TRUE(fs::exists(folder / "full/report.txt"));
  state_.SetTargetText(folder / "full");
  state_.SetAutoDelete(kMove);

  Button1Click(state_, services);

  ExpectWarning(source_ + " could not be copied.");
  EXPECT_EQ(ReadFile(folder / "full/report.txt"), "earlier");
  EXPECT_TRUE(fs::exists(source_));
}

// Root may create files anywhere, so the copy runs in a child process as the unprivileged user
// "nobody", in a folder owned by root, onto a file that everybody may write or only root may.
TEST_F(CopyCommandTest, FolderWeMayNotWriteGetsTheCopyWrittenInPlaceUnlessTheFileIsProtected) {
  constexpr unsigned kNobody = 65534;
  if (!testing::kPosix) GTEST_SKIP() << "Linux's users and permission bits; Windows: see above";
  if (!testing::posix::RunningAsRoot()) GTEST_SKIP() << "needs root to act as another user";
  fs::permissions(folder.Path(), fs::perms(0755));
  fs::permissions(folder / "src", fs::perms(0755));
  fs::permissions(out_, fs::perms(0755));
  fs::permissions(source_, fs::perms(0644));
  // The job's settings stay beside the program, not in a configuration folder of root's.
  fs::permissions(folder / "app", fs::perms(0777));
  const std::string destination = Out("report.txt");
  struct Case {
    fs::perms mode;
    bool overwritten;
  };
  for (const Case& c : {Case{fs::perms(0666), true}, Case{fs::perms(0644), false}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    WriteFile(destination, "earlier");
    fs::permissions(destination, c.mode);
    const int status = testing::posix::RunAs(kNobody, [&] {
      Button1Click(state_, services);
      if (boxes.shown.empty()) return 0;
      return boxes.Texts() == std::vector<std::string>{source_ + " could not be copied."} ? 1 : 2;
    });
    ASSERT_NE(status, 77) << "cannot become another user";
    EXPECT_EQ(status, c.overwritten ? 0 : 1);
    EXPECT_EQ(ReadFile(destination), c.overwritten ? "twelve bytes" : "earlier");
    EXPECT_EQ(FilesIn(out_), std::vector<std::string>{"report.txt"});
  }
}

// A drop box: a folder its users may write into and pass through but not read. A copy into it
// is made whole and on the disk: the folder itself cannot be opened to be flushed, so the
// volume is, and the copy is not taken back for want of that flush.
TEST_F(CopyCommandTest, DropBoxFolderGetsItsCopy) {
  constexpr unsigned kNobody = 65534;
  if (!testing::kPosix) GTEST_SKIP() << "Linux's users and permission bits";
  if (!testing::posix::RunningAsRoot()) GTEST_SKIP() << "needs root to act as another user";
  fs::permissions(folder.Path(), fs::perms(0755));
  fs::permissions(folder / "src", fs::perms(0755));
  fs::permissions(source_, fs::perms(0644));
  fs::permissions(folder / "app", fs::perms(0777));
  fs::permissions(out_, fs::perms(0333));
  const int status = testing::posix::RunAs(kNobody, [&] {
    Button1Click(state_, services);
    return boxes.shown.empty() && state_.LastCopy() == CopyOutcome::kCopied ? 0 : 1;
  });
  fs::permissions(out_, fs::perms(0755));
  ASSERT_NE(status, 77) << "cannot become another user";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFile(Out("report.txt")), "twelve bytes");
  EXPECT_EQ(FilesIn(out_), std::vector<std::string>{"report.txt"});
}

// The stored form of a POSIX access control list (the "system.posix_acl_*" attributes).
struct AclEntry {
  std::uint16_t tag;
  std::uint16_t permissions;
  std::uint32_t id = 0xFFFFFFFFu;
};
constexpr std::uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10,
                        kOther = 0x20;

std::string AclValue(std::initializer_list<AclEntry> entries) {
  std::string value;
  const auto put = [&value](std::uint32_t number, int bytes) {
    for (int i = 0; i < bytes; ++i) value += static_cast<char>((number >> (8 * i)) & 0xFF);
  };
  put(2, 4);  // version
  for (const AclEntry& entry : entries) {
    put(entry.tag, 2);
    put(entry.permissions, 2);
    put(entry.id, 4);
  }
  return value;
}

using testing::posix::AttributeOf;
using testing::posix::SetAttribute;

constexpr char kAccessAcl[] = "system.posix_acl_access";
constexpr char kDefaultAcl[] = "system.posix_acl_default";

TEST_F(CopyCommandTest, ReplacedFileKeepsItsAccessListAndUserAttributes) {
  const std::string destination = Out("report.txt");
  WriteFile(destination, "earlier");
  if (!SetAttribute(destination, "user.origin", "scanner")) {
    GTEST_SKIP() << "no user attributes on this file system: " << testing::posix::LastError();
  }
  // The group's rights come from the list: user 1234 may write too.
  const std::string acl =
      AclValue({{kUserObj, 6}, {kUser, 6, 1234}, {kGroupObj, 4}, {kMask, 6}, {kOther, 4}});
  if (!SetAttribute(destination, kAccessAcl, acl)) {
    GTEST_SKIP() << "no access control lists on this file system: " << testing::posix::LastError();
  }

  Button1Click(state_, services);

  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(ReadFile(destination), "twelve bytes");
  EXPECT_EQ(AttributeOf(destination, "user.origin"), "scanner");
  EXPECT_EQ(AttributeOf(destination, kAccessAcl), acl);
  EXPECT_EQ(fs::status(destination).permissions(), fs::perms(0664));
}

TEST_F(CopyCommandTest, FolderDefaultAccessListReachesNewCopiesButNotReplacedOnes) {
  if (!testing::kPosix)
    GTEST_SKIP() << "Linux's access lists; Windows keeps its own (tested there)";
  WriteFile(Out("replaced.txt"), "earlier");  // made before the folder had a default list
  const std::string folder_default =
      AclValue({{kUserObj, 7}, {kUser, 7, 1234}, {kGroupObj, 5}, {kMask, 7}, {kOther, 5}});
  if (!SetAttribute(out_, kDefaultAcl, folder_default)) {
    GTEST_SKIP() << "no access control lists on this file system: " << testing::posix::LastError();
  }
  WriteFile(Out("plain.txt"), "made as any program makes a file");
  ASSERT_TRUE(AttributeOf(Out("plain.txt"), kAccessAcl).has_value());

  EXPECT_TRUE(CopySourceToTarget(state_, services, source_, Out("replaced.txt")));
  EXPECT_TRUE(CopySourceToTarget(state_, services, source_, Out("new.txt")));

  EXPECT_EQ(AttributeOf(Out("replaced.txt"), kAccessAcl), std::nullopt);
  EXPECT_EQ(AttributeOf(Out("new.txt"), kAccessAcl), AttributeOf(Out("plain.txt"), kAccessAcl));
  EXPECT_EQ(fs::status(Out("new.txt")).permissions(), fs::status(Out("plain.txt")).permissions());
}

}  // namespace
}  // namespace tarnwick
