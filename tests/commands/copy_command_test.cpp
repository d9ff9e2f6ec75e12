/*
 * Presses Button1Click on real files in a scratch folder and checks the files left behind, the
 * window state and the message boxes. CopyCommandTest supplies the source, the output folder, the
 * state and the services; a test changes what it needs before the press, for instance the clock,
 * the block writer or the painter. Auto Delete decides between a copy and a move, and Auto Name
 * between the source's own name and one made from the clock. Many failure tests switch Auto Delete
 * on, because a failure taken for success would then cost the source.
 */
#include "commands/copy_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <system_error>

#include "copy/copy_test_fixture.h"
#include "platform/system_error.h"
#include "settings/settings_file.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::CopyCommandTest;
using testing::kAfternoon;
using testing::ReadFile;
using testing::WriteFile;

struct DestinationCase {
  const char* name;
  const char* target;  // "<out>" stands for the output folder
  const char* source_name;
  bool auto_name;
  OptionState auto_name_shown;  // what the Auto Name button shows, which must not matter
  const char* copy_name;
  // The target text gains a separator after the copy, so "<out>" becomes "<out>/", but an empty
  // text stays empty.
  const char* target_after;
};

class CopyDestinationTest : public CopyCommandTest,
                            public ::testing::WithParamInterface<DestinationCase> {};

// Separators are converted before the folder is put in, so the folder's own path goes in
// unchanged. Only a leading "<out>" counts, and 5 is its length: with the folder /t/out, "<out>/"
// becomes "/t/out/".
std::string Expand(std::string text, const std::string& out) {
  text = testing::NativeSeparators(text);
  if (text.rfind("<out>", 0) == 0) text.replace(0, 5, out);
  return text;
}

TEST_P(CopyDestinationTest, CopiesUnderTheComposedNameAndLeavesTheFolder) {
  const DestinationCase& c = GetParam();
  const std::string source = folder / (std::string("src/") + c.source_name);
  WriteFile(source, "contents of " + std::string(c.source_name));
  state_.SetSourceText(source);
  state_.SetTargetText(Expand(c.target, out_));
  state_.SetAutoName(c.auto_name_shown);
  SetAutoName(c.auto_name);
  // The current folder belongs to the whole process, so every case sets it for itself.
  fs::current_path(NativePath(out_));  // where an empty target text points

  Button1Click(state_, services);

  // The text after << is evaluated only when the check fails, that is when a box was shown, so
  // front() is not called on an empty list.
  EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().front();
  // Comparing the whole listing also shows that no temporary file stays in the output folder.
  EXPECT_EQ(FilesIn(out_), std::vector<std::string>{c.copy_name});
  EXPECT_EQ(ReadFile(Out(c.copy_name)), "contents of " + std::string(c.source_name));
  EXPECT_EQ(state_.TargetText(), Expand(c.target_after, out_));
  EXPECT_EQ(AutoExecuteCaption(state_), "DONE");
  EXPECT_TRUE(fs::exists(source));
}

// An automatic name keeps at most five characters after the first dot of the source name:
// "archive.tar.gz" gives "tar.g". Without a dot the name itself is cut, so "README" gives "READM".
// The hour is on the twelve-hour clock, 15:45:12 becoming 3-45-12 PM.
INSTANTIATE_TEST_SUITE_P(
    Names, CopyDestinationTest,
    ::testing::Values(DestinationCase{"own_name", "<out>", "a.txt", false, OptionState::kOn,
                                      "a.txt", "<out>/"},
                      DestinationCase{"trailing_separator", "<out>/", "a.txt", false,
                                      OptionState::kAsBuilt, "a.txt", "<out>/"},
                      DestinationCase{"empty_target_is_current_folder", "", "a.txt", false,
                                      OptionState::kAsBuilt, "a.txt", ""},
                      DestinationCase{"auto_name", "<out>", "report.txt", true, OptionState::kOff,
                                      "6-19-01-3-45-12 PM.txt", "<out>/"},
                      DestinationCase{"auto_name_long_extension", "<out>/", "archive.tar.gz", true,
                                      OptionState::kAsBuilt, "6-19-01-3-45-12 PM.tar.g", "<out>/"},
                      DestinationCase{"auto_name_without_dot", "<out>", "README", true,
                                      OptionState::kAsBuilt, "6-19-01-3-45-12 PM.READM", "<out>/"}),
    [](const auto& info) { return std::string(info.param.name); });

// A runtime that opened files as text would turn CR LF into LF and stop at the first 0x1A.
TEST_F(CopyCommandTest, EveryByteIsCopiedAsItIs) {
  std::string contents;
  // 3000 bytes run through all 256 byte values more than eleven times, zero and 0x1A among them.
  for (int i = 0; i < 3000; ++i) contents += static_cast<char>(i % 256);
  contents += "line\r\nend\x1A after\r\r\n\n";
  // The first round copies and the second moves, so both ways are checked byte for byte. The
  // second also replaces the file that the first one left.
  for (OptionState auto_delete : {OptionState::kOff, OptionState::kOn}) {
    SCOPED_TRACE(CaptionOf(auto_delete, caption::kAutoDelete));
    WriteFile(source_, contents);
    state_.SetAutoDelete(auto_delete);
    Button1Click(state_, services);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().front();
    EXPECT_EQ(ReadFile(Out("report.txt")), contents);
    EXPECT_EQ(fs::exists(source_), auto_delete != OptionState::kOn);
  }
}

// Names are held as UTF-8, while a narrow string given to std::filesystem on Windows is read in
// another encoding. Hence the NativePath around the source in the check below.
TEST_F(CopyCommandTest, NameBeyondAsciiIsCopiedAndMoved) {
  const std::string source = folder / "src/\xC3\xA9t\xC3\xA9.txt";  // été.txt
  WriteFile(source, "summer");
  state_.SetSourceText(source);
  state_.SetAutoDelete(OptionState::kOn);
  Button1Click(state_, services);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().front();
  EXPECT_EQ(FilesIn(out_), std::vector<std::string>{"\xC3\xA9t\xC3\xA9.txt"});
  EXPECT_EQ(ReadFile(Out("\xC3\xA9t\xC3\xA9.txt")), "summer");
  EXPECT_FALSE(fs::exists(NativePath(source)));
  EXPECT_EQ(state_.TargetText(), Out(""));
}

TEST_F(CopyCommandTest, ShowsTheDestinationWhileCopying) {
  // Keeps the target text as it stands at the moment of painting. After the press the text shows
  // the folder again, so the full destination path could not be seen then.
  struct RecordingPainter : TargetPainter {
    explicit RecordingPainter(const MainWindowState& s) : state(s) {}
    void PaintTargetNow() override { seen.push_back(state.TargetText()); }
    const MainWindowState& state;
    std::vector<std::string> seen;
  } painter(state_);
  services.target_painter = &painter;
  Button1Click(state_, services);
  // One entry means one repaint per copy, and it has to come after the full path is set.
  EXPECT_EQ(painter.seen, std::vector<std::string>{Out("report.txt")});
  EXPECT_EQ(TargetFontSize(state_.TargetLabelFont()), kTargetFontShrunk);  // the path is long
}

TEST_F(CopyCommandTest, EmptySourceGivesEmptyCopy) {
  WriteFile(source_, "");
  Button1Click(state_, services);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(fs::exists(Out("report.txt")));
  EXPECT_EQ(fs::file_size(Out("report.txt")), 0u);
  EXPECT_EQ(AutoExecuteCaption(state_), "DONE");
}

// The numbers differ from one another, so a lost, repeated or swapped block would show in the
// comparison.
TEST_F(CopyCommandTest, LargeSourceIsCopiedAndMovedWhole) {
  // Not a whole number of blocks, and long enough to be sent to the disk in chunks on a move.
  std::string contents;
  // The text grows to at least 9437307 bytes. The factor is a long long because the product passes
  // the range of a 32-bit int before that size is reached.
  for (int i = 0; contents.size() < (9u << 20) + 123; ++i)
    contents += std::to_string(i * 7919LL) + ",";
  WriteFile(source_, contents);
  Button1Click(state_, services);
  EXPECT_EQ(ReadFile(Out("report.txt")), contents);

  // Reversing keeps the length but changes the bytes, so the copy left by the first press cannot
  // pass for the result of the second.
  std::reverse(contents.begin(), contents.end());
  WriteFile(source_, contents);
  state_.SetAutoDelete(OptionState::kOn);
  Button1Click(state_, services);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(ReadFile(Out("report.txt")), contents);
  EXPECT_FALSE(fs::exists(source_));
}

// The as-built button state counts as off: the source stays and copying remains enabled. After a
// move there is nothing left to copy, so copying is turned off.
TEST_F(CopyCommandTest, OnlyAutoDeleteOnMakesAMove) {
  for (OptionState auto_delete : {OptionState::kAsBuilt, OptionState::kOff}) {
    const std::string caption = CaptionOf(auto_delete, caption::kAutoDelete);
    state_.SetAutoDelete(auto_delete);
    Button1Click(state_, services);
    EXPECT_TRUE(fs::exists(source_)) << caption;
    EXPECT_TRUE(state_.CopyEnabled()) << caption;
  }
  state_.SetAutoDelete(OptionState::kOn);
  Button1Click(state_, services);
  EXPECT_FALSE(fs::exists(source_));
  EXPECT_EQ(ReadFile(Out("report.txt")), "twelve bytes");
  EXPECT_FALSE(state_.CopyEnabled());
  EXPECT_EQ(AutoExecuteCaption(state_), "DONE");
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(CopyCommandTest, SecondCopyReplacesTheFirstKeepingItsPermissions) {
  if (!testing::kPosix) {
    GTEST_SKIP() << "permission bits are Linux's; Windows keeps the access list (tested there)";
  }
  Button1Click(state_, services);
  // These bits are set on the copy, not on the source, so the second press can only get them from
  // the file it replaces.
  fs::permissions(Out("report.txt"), fs::perms(0640));
  WriteFile(source_, "changed");
  Button1Click(state_, services);
  EXPECT_EQ(ReadFile(Out("report.txt")), "changed");
  EXPECT_EQ(fs::status(Out("report.txt")).permissions(), fs::perms(0640));
  EXPECT_EQ(FilesIn(out_), std::vector<std::string>{"report.txt"});
}

// A file created anew would belong to the user running the program, so the owner has to be carried
// over from the replaced file.
TEST_F(CopyCommandTest, ReplacedCopyKeepsItsOwner) {
  if (!testing::kPosix) GTEST_SKIP() << "only a privileged user may give a file away on Windows";
  WriteFile(Out("report.txt"), "earlier");
  if (!testing::posix::SetOwner(Out("report.txt"), 1234, 5678)) GTEST_SKIP() << "needs root";
  Button1Click(state_, services);
  EXPECT_EQ(testing::posix::OwnerOf(Out("report.txt")), std::make_pair(1234u, 5678u));
  EXPECT_EQ(ReadFile(Out("report.txt")), "twelve bytes");
}

// Replacing a pipe or a dangling link would destroy something that is not an earlier copy, so the
// press must fail and keep both it and the source.
TEST_F(CopyCommandTest, DestinationThatIsNoPlainFileIsLeftAlone) {
  if (!testing::kPosix) {
    GTEST_SKIP() << "pipes in folders and links anyone may make are Linux's; a Windows device "
                    "name is refused the same way";
  }
  struct Case {
    const char* what;
    std::function<bool(const std::string&)> make;
  };
  const Case cases[] = {
      {"pipe", &testing::posix::MakePipe},
      {"link to nowhere",
       [](const std::string& path) {
         std::error_code error;
         fs::create_symlink(testing::Native("/nonexistent/target"), path, error);
         return !error;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.shown.clear();
    // Clears what the previous round made. On a link this removes the link itself, and in the
    // first round there may be nothing to remove.
    fs::remove(Out("report.txt"));
    ASSERT_TRUE(c.make(Out("report.txt")));
    // symlink_status does not follow links, so the dangling link is seen as a link and not as a
    // missing file.
    const auto type = fs::symlink_status(Out("report.txt")).type();
    state_.SetAutoDelete(OptionState::kOn);
    Button1Click(state_, services);
    ExpectWarning(source_ + " could not be copied.");
    EXPECT_EQ(fs::symlink_status(Out("report.txt")).type(), type);
    EXPECT_EQ(FilesIn(out_), std::vector<std::string>{"report.txt"});
    EXPECT_TRUE(fs::exists(source_));
  }
}

// The contents go to the file the link points to, and the link stays. Renaming a new file over the
// link would leave real.txt with "old".
TEST_F(CopyCommandTest, LinkedDestinationIsWrittenThrough) {
  WriteFile(folder / "real.txt", "old");
  std::error_code error;
  fs::create_symlink(NativePath(folder / "real.txt"), NativePath(Out("report.txt")), error);
  if (error) GTEST_SKIP() << "cannot make a symbolic link here: " << error.message();
  Button1Click(state_, services);
  EXPECT_TRUE(fs::is_symlink(Out("report.txt")));
  EXPECT_EQ(ReadFile(folder / "real.txt"), "twelve bytes");
}

TEST_F(CopyCommandTest, AutoNamedCopiesInOneSecondOverwriteOtherwiseAccumulate) {
  SetAutoName(true);
  // The clock gives out these readings in order. The equal ones keep the first two copies in one
  // second, and the last puts the third copy a second later.
  testing::ScriptedClock ticking_clock(
      {kAfternoon, kAfternoon, kAfternoon, kAfternoon, {2001, 6, 19, 15, 45, 13}});
  const Services ticking_services = With({.clock = &ticking_clock});
  Button1Click(state_, ticking_services);
  // New contents tell the second copy from the first, so the single file left proves an overwrite.
  WriteFile(source_, "second");
  Button1Click(state_, ticking_services);
  EXPECT_EQ(FilesIn(out_), std::vector<std::string>{"6-19-01-3-45-12 PM.txt"});
  EXPECT_EQ(ReadFile(Out("6-19-01-3-45-12 PM.txt")), "second");
  Button1Click(state_, ticking_services);
  EXPECT_EQ(FilesIn(out_),
            (std::vector<std::string>{"6-19-01-3-45-12 PM.txt", "6-19-01-3-45-13 PM.txt"}));
}

// Two jobs moving into one folder in the same second, or one moving twice: no move replaces a
// file named after the date and time, whose source may be gone already.
TEST_F(CopyCommandTest, AutoNamedMovesInOneSecondTakeTheNextFreeName) {
  SetAutoName(true);
  state_.SetAutoDelete(OptionState::kOn);
  const std::vector<std::string> names = {"6-19-01-3-45-12 PM.txt", "6-19-01-3-45-12 PM (2).txt",
                                          "6-19-01-3-45-12 PM (3).txt"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    WriteFile(source_, "version " + std::to_string(i + 1));
    // A finished move turns copying off, so it is turned on again before each press.
    state_.SetCopyEnabled(true);
    Button1Click(state_, services);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().front();
    EXPECT_FALSE(fs::exists(source_));
    // The text must return to the folder, because the next round composes its destination from it.
    EXPECT_EQ(state_.TargetText(), Out(""));
  }
  // The names stand in the order they are taken, not in sorted order: a space sorts before a dot,
  // so "PM (2).txt" comes before "PM.txt".
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(FilesIn(out_), sorted);
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(ReadFile(Out(names[i])), "version " + std::to_string(i + 1));
  }
}

// Another job took the name while this one was copying: the copy goes under the next name.
TEST_F(CopyCommandTest, AutoNamedMoveWhoseNameIsTakenDuringTheCopyTakesTheNext) {
  SetAutoName(true);
  state_.SetAutoDelete(OptionState::kOn);
  // Five blocks make sure that the second write falls in the middle of the copy, when the
  // destination name has been chosen but the file is not yet in place.
  const std::string source_text(5 * kCopyBlockSize, 'm');
  WriteFile(source_, source_text);
  std::vector<std::string> shown_while_copying;
  int calls = 0;
  // Plays the other job from inside the copy: at the second block it creates the file under the
  // chosen name, then lets the write go on as usual.
  services.write_block = [&](ReplacementFile& output, const char* data, std::size_t size) {
    if (++calls == 2) {
      WriteFile(Out("6-19-01-3-45-12 PM.txt"), "the other job's");
      shown_while_copying.push_back(state_.TargetText());
    }
    return output.Write(data, size);
  };

  Button1Click(state_, services);

  EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().front();
  EXPECT_EQ(ReadFile(Out("6-19-01-3-45-12 PM.txt")), "the other job's");
  EXPECT_EQ(ReadFile(Out("6-19-01-3-45-12 PM (2).txt")), source_text);
  EXPECT_EQ(FilesIn(out_).size(), 2u);
  EXPECT_FALSE(fs::exists(source_));
  // The text still shows the first name at that point, since the next free one is only taken once
  // the copying is done.
  EXPECT_EQ(shown_while_copying, std::vector<std::string>{Out("6-19-01-3-45-12 PM.txt")});
}

TEST_F(CopyCommandTest, MissingSourceIsReportedAndNothingChanges) {
  // A folder given as the source is reported just like a missing file, and Auto Delete must not
  // remove it.
  for (const std::string& source : {folder / "src/missing.txt", folder / "src"}) {
    boxes.shown.clear();
    state_.SetSourceText(source);
    state_.SetAutoDelete(OptionState::kOn);
    Button1Click(state_, services);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const Message& shown = boxes.shown[0];
    // Rebuilding the message from three fields leaves the others at their defaults on both sides,
    // so the event can be checked by itself below.
    EXPECT_EQ((Message{shown.icon, shown.caption, shown.text}),
              (Message{MessageIcon::kInformation, "Information", "File to copy not found"}));
    // However the box looks, the job failed.
    EXPECT_EQ(shown.event, EventType::kError);
    EXPECT_EQ(state_.LastCopy(), CopyOutcome::kSourceMissing);
    EXPECT_EQ(AutoExecuteCaption(state_), "Auto Execute");
    EXPECT_TRUE(state_.CopyEnabled());
    EXPECT_EQ(state_.TargetText(), Out(""));
    EXPECT_TRUE(FilesIn(out_).empty());
  }
  EXPECT_TRUE(fs::is_directory(folder / "src"));
}

// A source that is there but cannot be looked at (a loop of links here; a failing disk or an
// unreadable folder elsewhere) is no missing file: the warning says it could not be copied, and
// the log why.
TEST_F(CopyCommandTest, SourceThatCannotBeLookedAtIsNoMissingFile) {
  if (!testing::kPosix)
    GTEST_SKIP() << "a loop of symbolic links, which anyone may make, is Linux's";
  const std::string loop = folder / "src/loop.txt";
  // The link points to itself, so following it fails with ELOOP, not with the error for a missing
  // file.
  fs::create_symlink(NativePath(loop), NativePath(loop));
  state_.SetSourceText(loop);
  Button1Click(state_, services);
  ExpectWarning(loop + " could not be copied.", SystemErrorText(ELOOP));
  EXPECT_EQ(state_.LastCopy(), CopyOutcome::kFailed);
  EXPECT_EQ(boxes.shown[0].event, EventType::kError);
  EXPECT_TRUE(FilesIn(out_).empty());
}

TEST_F(CopyCommandTest, MissingTargetFolderIsAWarning) {
  state_.SetTargetText(folder / "nowhere");
  state_.SetAutoDelete(OptionState::kOn);
  Button1Click(state_, services);
  ExpectWarning(source_ + " could not be copied.");
  EXPECT_TRUE(fs::exists(source_));
  EXPECT_EQ(AutoExecuteCaption(state_), "Auto Execute");
  // The separator is added to the target text even when the copy fails.
  EXPECT_EQ(state_.TargetText(), folder / "nowhere/");
}

TEST_F(CopyCommandTest, CopyOntoTheSourceItselfNeverTouchesIt) {
  // The output folder now holds a second name for the source file itself. Its path has nothing in
  // common with the source's, so comparing paths is not enough to notice it.
  fs::create_hard_link(NativePath(source_), NativePath(Out("report.txt")));
  struct Case {
    std::string target;
    std::string how;
  };
  for (const Case& c : {Case{folder / "src", "same folder"},
                        Case{folder / "src/../src/.", "other spelling"}, Case{out_, "hard link"}}) {
    boxes.shown.clear();
    state_.SetTargetText(c.target);
    state_.SetAutoDelete(OptionState::kOn);
    Button1Click(state_, services);
    SCOPED_TRACE(c.how);
    ExpectWarning(source_ + " could not be copied.");
    // Opening the destination for writing before this check would already have emptied the source.
    EXPECT_EQ(ReadFile(source_), "twelve bytes");
  }
  EXPECT_EQ(FilesIn(folder / "src"), std::vector<std::string>{"report.txt"});
}

TEST_F(CopyCommandTest, FullDiskKeepsTheEarlierCopyAndLeavesNoPartialFile) {
  testing::TmpfsMount small(folder.Path() / "small", "64k");
  if (!small.Mounted()) GTEST_SKIP() << "needs a tmpfs, which only root on Linux may mount";
  const std::string earlier = "an earlier good copy";
  WriteFile(folder / "small/report.txt", earlier);
  // 200 KB cannot fit on the 64 KB disk, so the write fails partway, after some data has gone out.
  WriteFile(source_, std::string(200 * 1024, 'z'));
  state_.SetTargetText(folder / "small");
  state_.SetAutoDelete(OptionState::kOn);

  Button1Click(state_, services);

  ExpectWarning(source_ + " could not be copied.", "No space left on device");
  EXPECT_EQ(ReadFile(folder / "small/report.txt"), earlier);
  EXPECT_EQ(FilesIn(folder / "small"), std::vector<std::string>{"report.txt"});
  EXPECT_EQ(fs::file_size(source_), 200u * 1024u);
  EXPECT_TRUE(state_.CopyEnabled());
}

// Passes on only half of every third block, and the count returned is then smaller than asked for
// without any error. The counter lives as long as the process, but among three calls in a row one
// is always short.
Result<std::size_t> WriteHalfOfEveryThirdBlock(ReplacementFile& output, const char* data,
                                               std::size_t size) {
  static int calls = 0;
  return output.Write(data, ++calls % 3 == 0 ? size / 2 : size);
}

TEST_F(CopyCommandTest, ShortWriteIsAFailureAndKeepsTheSource) {
  WriteFile(Out("report.txt"), "earlier");
  // Ten blocks are more than the three needed to meet a short write.
  WriteFile(source_, std::string(10 * kCopyBlockSize, 'q'));
  state_.SetAutoDelete(OptionState::kOn);
  services.write_block = &WriteHalfOfEveryThirdBlock;
  Button1Click(state_, services);
  ExpectWarning(source_ + " could not be copied.");
  EXPECT_EQ(ReadFile(Out("report.txt")), "earlier");
  EXPECT_EQ(FilesIn(out_), std::vector<std::string>{"report.txt"});
  EXPECT_TRUE(fs::exists(source_));
}

TEST_F(CopyCommandTest, ReadOnlyTargetIsAWarning) {
  testing::TmpfsMount target(folder.Path() / "ro");
  if (!target.Mounted()) GTEST_SKIP() << "needs a tmpfs, which only root on Linux may mount";
  WriteFile(folder / "ro/report.txt", "protected");
  // The earlier file must be written before this. A read-only mount refuses writes even to root,
  // whom permission bits would not stop.
  ASSERT_TRUE(target.MakeReadOnly());
  state_.SetTargetText(folder / "ro");
  Button1Click(state_, services);
  ExpectWarning(source_ + " could not be copied.", "Read-only file system");
  EXPECT_EQ(ReadFile(folder / "ro/report.txt"), "protected");
}

// The move has two steps, and only the second fails here. The copy therefore counts as done: the
// caption says DONE and copying is turned off although the source is still there.
TEST_F(CopyCommandTest, FailedDeletionIsReportedAfterTheCopyIsDone) {
  testing::TmpfsMount sources(folder.Path() / "ro");
  if (!sources.Mounted()) GTEST_SKIP() << "needs a tmpfs, which only root on Linux may mount";
  const std::string source = folder / "ro/report.txt";
  WriteFile(source, "stays");
  ASSERT_TRUE(sources.MakeReadOnly());
  state_.SetSourceText(source);
  state_.SetAutoDelete(OptionState::kOn);
  Button1Click(state_, services);
  ExpectWarning(source + " could not be deleted.", "Read-only file system");
  EXPECT_EQ(ReadFile(Out("report.txt")), "stays");
  EXPECT_EQ(AutoExecuteCaption(state_), "DONE");
  EXPECT_FALSE(state_.CopyEnabled());
}

}  // namespace
}  // namespace tarnwick
