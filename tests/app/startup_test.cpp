/*
 * Checks what the program does between its start and its close with the job in its settings file.
 * FormCreate reads the stored target, source and options into a MainWindowState and may copy at
 * once; CloseRequested later writes source and target back. Some tests call these directly and see
 * the exceptions, others go through FormLogic, which turns a failure into a message box and
 * remembers that the start did not complete. That memory matters at the close: after a failed
 * start only what the user has changed may be saved, so a stored job survives an unmounted disk.
 * The last tests cover the error texts and the guard that shows them.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/error_guard.h"
#include "app/form_logic.h"
#include "commands/copy_command.h"
#include "commands/selection.h"
#include "platform/current_folder.h"
#include "settings/settings_file.h"
#include "support/test_support.h"
#include "version.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::Inside;
using testing::NativeSeparators;
using testing::ReadFile;
using testing::WriteFile;

// Provides an existing target folder and a source file but no settings file, so a test that does
// not call Settings sees a first run.
class StartupTest : public ::testing::Test, protected testing::ScriptedWorld {
 protected:
  StartupTest() : start_folder_(PathText(fs::current_path())), state_(start_folder_) {
    fs::create_directories(folder.Path() / "out");
    out_ = PathText(fs::canonical(folder.Path() / "out"));
    source_ = folder / "report.txt";
    WriteFile(source_, "report");
  }

  // Replaces the whole file, so the contents given are the complete job.
  void Settings(const std::string& contents) { WriteFile(folder / "app/velmo.ini", contents); }
  std::string SettingsText() { return ReadFile(folder / "app/velmo.ini"); }
  // Calls FormCreate without FormLogic around it, so an exception reaches the test itself.
  void Start() { FormCreate(state_, services); }

  // Must stay declared before state_, which is built from it: members are initialised in the order
  // of their declaration.
  std::string start_folder_;
  MainWindowState state_;
  std::string out_;
  std::string source_;
};

TEST_F(StartupTest, FirstRunWithoutSettingsFile) {
  Start();
  // With nothing stored the target is the bare word "Target", which names no folder, so the
  // chooser stays where the process started.
  EXPECT_EQ(state_.TargetText(), "Target");
  EXPECT_EQ(state_.ChooserFolder(), start_folder_);
  EXPECT_EQ(state_.SourceText(), "c:\\some\\file");
  EXPECT_TRUE(state_.CopyEnabled());
  EXPECT_TRUE(state_.AutoExecuteEnabled());
  EXPECT_EQ(AutoExecuteCaption(state_), "Auto Execute: Off");
  EXPECT_EQ(OptionCaption(state_, Option::kAutoDelete), "Auto Delete: Off");
  EXPECT_EQ(OptionCaption(state_, Option::kAutoName), "Auto Name: Off");
  EXPECT_EQ(state_.WindowWidth(), 275);
  EXPECT_EQ(state_.WindowHeight(), 104);
  EXPECT_EQ(state_.TargetLabelWidth(), 230);
  EXPECT_EQ(TargetFontSize(state_.TargetLabelFont()), kTargetFontAsBuilt);
  EXPECT_EQ(state_.OpenDialog().initial_folder, folder / "app/");
  EXPECT_EQ(state_.OpenDialog().title, "Select File to Copy");
  EXPECT_EQ(state_.OpenDialog().filter_name, "All Files");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(fs::exists(folder / "app/velmo.ini"));  // reading creates nothing
}

// An installed program's folder holds programs, not the files a user copies; a copy job's (the
// first run above) is where its files are.
TEST_F(StartupTest, AnInstalledProgramsOpenDialogStartsInTheHomeFolder) {
  // Lays out the tree of an installed package: the program in bin and its desktop entry in
  // share/applications, under the same parent.
  fs::create_directories(folder.Path() / "usr/bin");
  fs::create_directories(folder.Path() / "usr/share/applications");
  WriteFile(folder / "usr/share/applications/" + kApplicationId + ".desktop", "");
  // Points the home and configuration folders into the test's own folder, so the result does not
  // depend on the account that runs it. The variables have other names on Windows.
  const testing::ScopedVariable home(testing::kPosix ? "HOME" : "USERPROFILE", folder / "home");
  const testing::ScopedVariable config(testing::kPosix ? "XDG_CONFIG_HOME" : "APPDATA",
                                       folder / "config");
  const FixedExecutableLocation installed(folder / "usr/bin/tarnwick");
  FormCreate(state_, With({.executable = &installed}));
  EXPECT_EQ(state_.OpenDialog().initial_folder, folder / "home/");
}

// This stored text ends in ".*" and turns off both copying and Auto Execute, while the first run's
// "c:\some\file" leaves both on.
TEST_F(StartupTest, PlaceholderSourceDisablesCopying) {
  Settings("[Files]\nSource=c:\\some\\file.*\n");
  Start();
  EXPECT_FALSE(state_.CopyEnabled());
  EXPECT_FALSE(state_.AutoExecuteEnabled());
}

TEST_F(StartupTest, OptionsShowWhatIsStored) {
  // Numbers may be hexadecimal, and one other than 0 means on: 0x10 is 16. Delete and Name use the
  // same key, Auto, and differ only by section.
  Settings("[Execution]\nImmediate=0\n[Delete]\nAuto=1\n[Name]\nAuto=0x10\n");
  Start();
  EXPECT_EQ(AutoExecuteCaption(state_), "Auto Execute: Off");
  EXPECT_EQ(OptionCaption(state_, Option::kAutoDelete), "Auto Delete: On");
  EXPECT_EQ(OptionCaption(state_, Option::kAutoName), "Auto Name: On");
}

// One stored target and what the start makes of it: the text shown and the folder the chooser
// opens.
struct TargetCase {
  const char* name;
  const char* stored;  // "<out>" stands for an existing folder
  const char* target_after;
  const char* chooser_after;  // "<start>" for where the process started
};

class StoredTargetTest : public StartupTest, public ::testing::WithParamInterface<TargetCase> {};

// Puts the real folders in place of the marks: with out as /tmp/t/out, "<out>/sub" becomes
// /tmp/t/out/sub. Separators are converted first, so the inserted paths stay as they are.
std::string Expand(std::string text, const std::string& out, const std::string& start) {
  text = NativeSeparators(text);
  for (const auto& [mark, value] : {std::pair{"<out>", out}, std::pair{"<start>", start}}) {
    // A search from the back limited to position 0 finds the mark only at the very start of the
    // text.
    if (text.rfind(mark, 0) == 0) text.replace(0, std::string(mark).size(), value);
  }
  return text;
}

TEST_P(StoredTargetTest, BringsBackTheChooserFolder) {
  const TargetCase& c = GetParam();
  fs::create_directories(Inside(out_, "sub"));
  WriteFile(Inside(out_, "sub/file.txt"), "");
  Settings("[Files]\nTarget=" + Expand(c.stored, out_, start_folder_) + "\n");
  Start();
  EXPECT_EQ(state_.TargetText(), Expand(c.target_after, out_, start_folder_));
  EXPECT_EQ(state_.ChooserFolder(), Expand(c.chooser_after, out_, start_folder_));
  // The process's current folder moves along with the chooser, so relative paths mean something
  // else after a start.
  EXPECT_EQ(PathText(fs::current_path()), state_.ChooserFolder());
}

// A trailing separator is dropped, and the path of a file is cut back to its folder. The word
// "Target" stays as it is and moves nothing.
INSTANTIATE_TEST_SUITE_P(
    Targets, StoredTargetTest,
    ::testing::Values(TargetCase{"saved_after_copy", "<out>/", "<out>", "<out>"},
                      TargetCase{"saved_from_chooser", "<out>/sub", "<out>/sub", "<out>/sub"},
                      TargetCase{"default_word", "Target", "Target", "<start>"},
                      TargetCase{"file_path", "<out>/sub/file.txt", "<out>/sub", "<out>/sub"}),
    [](const auto& info) { return std::string(info.param.name); });

// The target is opened before the source and the options are read and before Auto Execute acts. A
// throw there leaves those at their as-built values and keeps the stored move from running.
TEST_F(StartupTest, VanishedTargetFolderStopsStartupWhereItFailed) {
  Settings("[Execution]\nImmediate=1\n[Delete]\nAuto=1\n[Files]\nSource=" + source_ +
           "\nTarget=" + folder / "gone/" + "\n");
  EXPECT_THROW(Start(), InputOutputError);
  // The text is set before the folder is opened, so the user can see which target failed.
  EXPECT_EQ(state_.TargetText(), folder / "gone/");
  EXPECT_EQ(state_.ChooserFolder(), start_folder_);
  EXPECT_EQ(state_.SourceText(), "Select File to Copy");
  // No ": On" or ": Off" yet, because the stored options were not reached.
  EXPECT_EQ(AutoExecuteCaption(state_), "Auto Execute");
  EXPECT_EQ(OptionCaption(state_, Option::kAutoDelete), "Auto Delete");
  EXPECT_EQ(OptionCaption(state_, Option::kAutoName), "Auto Name");
  EXPECT_EQ(state_.WindowHeight(), kAsBuiltWindowHeight);
  EXPECT_EQ(ReadFile(source_), "report");  // no copy, no move
}

// A scheduled move whose target cannot be opened at start-up: no copy, no deletion, and the
// stored job is the same after the close as before.
struct FailedStartCase {
  const char* name;
  const char* target;  // "<tmp>" stands for the test's folder
};

class FailedStartTest : public StartupTest, public ::testing::WithParamInterface<FailedStartCase> {
 protected:
  // Replaces the first mark wherever it stands in the text, after converting the separators, so
  // the folder's own path goes in unchanged.
  std::string Tmp(std::string text) {
    text = NativeSeparators(text);
    const std::string mark = "<tmp>";
    if (const auto at = text.find(mark); at != std::string::npos) {
      text.replace(at, mark.size(), PathText(folder.Path()));
    }
    return text;
  }
};

// The system's words for why `folder` cannot be opened.
std::string WhyNot(const std::string& folder) {
  // Restores the current folder afterwards, in case the change succeeds against expectation.
  const testing::CurrentFolderGuard back;
  // Fails in the same way as the start should, so the expected message carries this system's own
  // wording and not a fixed one.
  const Result<void> changed = ChangeCurrentFolder(folder);
  EXPECT_FALSE(changed) << folder;
  return changed ? std::string() : changed.Error().Text();
}

TEST_P(FailedStartTest, KeepsTheStoredJob) {
  const FailedStartCase& c = GetParam();
  fs::create_directories(folder.Path() / "media/usb");
  // Making a link can be refused, as on Windows without the right to do so. The error is kept
  // rather than thrown, and only the case that needs the link is skipped.
  std::error_code no_links;
  fs::create_symlink(NativePath(folder / "nowhere"), NativePath(folder / "dangling"), no_links);
  if (no_links && std::string_view(c.name) == "link_to_nowhere") {
    GTEST_SKIP() << "cannot make a symbolic link here: " << no_links.message();
  }
  const std::string target = Tmp(c.target);
  const std::string job = "[Execution]\nImmediate=1\n[Delete]\nAuto=1\n[Files]\nSource=" + source_ +
                          "\nTarget=" + target + "\n";
  Settings(job);

  FormLogic logic(services);
  logic.Start({kWindowWidth, kAsBuiltWindowHeight});
  EXPECT_FALSE(logic.StartCompleted());
  // One message naming the folder and the reason, with the closing period that StandardErrorText
  // may add.
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{StandardErrorText(
                               "Cannot open the folder " + target + ": " + WhyNot(target))});
  // The stored source has not been read at this point. The close must not write this placeholder
  // over the job.
  EXPECT_EQ(logic.State().SourceText(), "Select File to Copy");
  EXPECT_EQ(ReadFile(source_), "report");
  // The stored target is media/usb/backup, and only its parent exists. The file must not land in
  // the parent when the disk is not mounted.
  EXPECT_FALSE(fs::exists(folder / "media/usb/report.txt"));

  EXPECT_EQ(logic.CloseRequested(), FormLogic::CloseAnswer::kClose);
  // Compared as a whole: the close may neither change a value nor reorder or reformat a line.
  EXPECT_EQ(SettingsText(), job);
  EXPECT_EQ(boxes.shown.size(), 1u);
}

// Four ways for a target to fail: the folder is gone, its last part is missing under an existing
// parent, a link leads nowhere, or the path runs through a regular file.
INSTANTIATE_TEST_SUITE_P(
    Targets, FailedStartTest,
    ::testing::Values(FailedStartCase{"folder_gone", "<tmp>/gone/"},
                      FailedStartCase{"backup_disk_not_mounted", "<tmp>/media/usb/backup"},
                      FailedStartCase{"link_to_nowhere", "<tmp>/dangling"},
                      FailedStartCase{"path_through_a_file", "<tmp>/report.txt/backup/"}),
    [](const auto& info) { return std::string(info.param.name); });

// After a start-up that failed, what the user does decides what the close saves; a copy is no
// choice of target.
struct AfterFailedStartCase {
  const char* name;
  std::function<void(FormLogic&, const std::string& out)> act;
  // True when the close must write the text now shown; false when the stored line must stay,
  // whatever the window shows.
  bool source_saved;
  bool target_saved;
};

class AfterFailedStartTest : public StartupTest,
                             public ::testing::WithParamInterface<AfterFailedStartCase> {};

// The missing backup folder makes each start fail; the case then acts on the logic and the saved
// file is compared as a whole.
TEST_P(AfterFailedStartTest, SavesOnlyWhatChanged) {
  const AfterFailedStartCase& c = GetParam();
  fs::create_directories(folder.Path() / "media/usb");
  const std::string stored_target = folder / "media/usb/backup";
  Settings("[Files]\nSource=" + source_ + "\nTarget=" + stored_target + "\n[Name]\nAuto=0\n");
  // What the scripted file dialog returns when Button2Click opens it.
  file_dialog.answer = folder / "chosen.txt";

  FormLogic logic(services);
  logic.Start({kWindowWidth, kAsBuiltWindowHeight});
  EXPECT_FALSE(logic.StartCompleted());
  c.act(logic, out_);
  // Taken before the close, because these are the texts it would save if both counted as changed.
  const std::string source_now = logic.State().SourceText();
  const std::string target_now = logic.State().TargetText();
  EXPECT_EQ(logic.CloseRequested(), FormLogic::CloseAnswer::kClose);

  // In the case "nothing" the window shows the placeholder "Select File to Copy", yet the file
  // must still hold source_.
  EXPECT_EQ(SettingsText(), "[Files]\nSource=" + (c.source_saved ? source_now : source_) +
                                "\nTarget=" + (c.target_saved ? target_now : stored_target) +
                                "\n[Name]\nAuto=0\n");
}

INSTANTIATE_TEST_SUITE_P(
    Actions, AfterFailedStartTest,
    ::testing::Values(
        AfterFailedStartCase{"nothing", [](FormLogic&, const std::string&) {}, false, false},
        AfterFailedStartCase{"source_chosen",
                             [](FormLogic& logic, const std::string&) { logic.Run(Button2Click); },
                             true, false},
        AfterFailedStartCase{"folder_chosen",
                             [](FormLogic& logic, const std::string& out) {
                               // A folder the chooser moved to once its drive answered.
                               logic.Run([&out](MainWindowState& state, const Services& services) {
                                 // Hands over the question together with its answer, so the move
                                 // is made at once, without asking a drive or waiting for one.
                                 FolderAnswered(
                                     state, services,
                                     {.purpose = FolderQuestion::Purpose::kDrive, .folder = out},
                                     {.folder = out});
                               });
                             },
                             false, true},
        AfterFailedStartCase{"copy_pressed",
                             [](FormLogic& logic, const std::string&) {
                               logic.Run(Button1Click);
                               // Confirms that the copy did alter the target's text by adding a
                               // separator. The case would prove nothing otherwise: the text
                               // changed, but not by the user's choice.
                               EXPECT_EQ(logic.State().TargetText().back(), kPreferredSeparator);
                             },
                             false, false},
        AfterFailedStartCase{"source_chosen_then_copy_pressed",
                             [](FormLogic& logic, const std::string&) {
                               // The two changes are judged apart: the chosen source is saved,
                               // while the separator added by the copy does not get the target
                               // saved.
                               logic.Run(Button2Click);
                               logic.Run(Button1Click);
                               EXPECT_EQ(logic.State().TargetText().back(), kPreferredSeparator);
                             },
                             true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike after a failed start, the target is saved as shown, even though the user changed nothing:
// the stored path of file.txt becomes its folder, sub.
TEST_F(StartupTest, CompletedStartSavesBothTextsAsTheyStand) {
  fs::create_directories(Inside(out_, "sub"));
  WriteFile(Inside(out_, "sub/file.txt"), "");
  Settings("[Files]\nSource=" + source_ + "\nTarget=" + Inside(out_, "sub/file.txt") + "\n");
  FormLogic logic(services);
  logic.Start({kWindowWidth, kAsBuiltWindowHeight});
  EXPECT_TRUE(logic.StartCompleted());
  EXPECT_EQ(logic.CloseRequested(), FormLogic::CloseAnswer::kClose);
  EXPECT_EQ(SettingsText(),
            "[Files]\nSource=" + source_ + "\nTarget=" + Inside(out_, "sub") + "\n");
}

// Folders nested until the path is at least `length` characters long.
std::string DeepFolder(const std::string& base, std::size_t length) {
  // Each level adds a separator, a number and 96 letters, 98 characters while the number has one
  // digit. From a base of 40 characters, ten levels give 1020 and five more of 99 give 1515, the
  // first length to reach 1500. Single names stay far below the usual limit of 255.
  std::string path = base;
  for (int i = 0; path.size() < length; ++i) {
    path = Inside(path, std::to_string(i) + std::string(96, 'd'));
  }
  fs::create_directories(NativePath(path));
  return path;
}

TEST_F(StartupTest, LongStoredPathsComeBackWhole) {
  if (!testing::kPosix) {
    // The chooser makes the target the current folder.
    GTEST_SKIP() << "a current folder longer than MAX_PATH: Windows refuses one unless long "
                    "paths are enabled, and Wine takes one but then corrupts its own memory";
  }
  const std::string target = DeepFolder(folder / "to", 1500);
  // The source lies in a second deep tree, so both stored values are long and a cut in either one
  // would show.
  const std::string source = Inside(DeepFolder(folder / "from", 1500), "report.txt");
  WriteFile(source, "report");
  Settings("[Execution]\nImmediate=1\n[Files]\nSource=" + source + "\nTarget=" + target + "\n");

  FormLogic logic(services);
  logic.Start({kWindowWidth, kAsBuiltWindowHeight});
  EXPECT_TRUE(logic.StartCompleted());
  EXPECT_EQ(logic.State().ChooserFolder(), target);
  EXPECT_EQ(logic.State().SourceText(), source);
  EXPECT_EQ(ReadFile(Inside(target, "report.txt")), "report");
  EXPECT_EQ(logic.CloseRequested(), FormLogic::CloseAnswer::kClose);
  // The copy left the target's text with a trailing separator, and the close saves it that way.
  EXPECT_EQ(SettingsText(), "[Execution]\nImmediate=1\n[Files]\nSource=" + source +
                                "\nTarget=" + Inside(target, "") + "\n");

  // And the next start finds them again.
  Settings("[Files]\nSource=" + source + "\nTarget=" + Inside(target, "") + "\n");
  // The job written just above has no Immediate line, so this start reads the long paths back
  // without copying again.
  FormLogic next(services);
  next.Start({kWindowWidth, kAsBuiltWindowHeight});
  EXPECT_TRUE(next.StartCompleted());
  EXPECT_EQ(next.State().ChooserFolder(), target);
  EXPECT_EQ(next.State().SourceText(), source);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(StartupTest, AutoExecuteCopiesBeforeTheWindowShows) {
  Settings("[Execution]\nImmediate=1\n[Files]\nSource=" + source_ + "\nTarget=" + Inside(out_, "") +
           "\n");
  Start();
  EXPECT_EQ(ReadFile(Inside(out_, "report.txt")), "report");
  // DONE replaces the On or Off caption once the start-up copy has succeeded.
  EXPECT_EQ(AutoExecuteCaption(state_), "DONE");
  EXPECT_TRUE(ViewOf(state_).options[0].checked);  // the option, not the mark
  // Reading the job strips the trailing separator; the copy puts it back.
  EXPECT_EQ(state_.TargetText(), Inside(out_, ""));
  EXPECT_TRUE(fs::exists(source_));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(StartupTest, ScheduledStartHonoursAutoDelete) {
  Settings("[Execution]\nImmediate=1\n[Delete]\nAuto=1\n[Files]\nSource=" + source_ +
           "\nTarget=" + out_ + "\n");
  Start();
  EXPECT_EQ(ReadFile(Inside(out_, "report.txt")), "report");
  // The source is deleted as part of the same start, after which there is nothing left to copy and
  // the copy button is off.
  EXPECT_FALSE(fs::exists(source_));
  EXPECT_FALSE(state_.CopyEnabled());
}

// A missing source, unlike a missing target folder, does not stop the start: the message is shown
// and the rest goes on, as the collapsed height of 104 shows. The caption gets no DONE, but the
// option stays checked.
TEST_F(StartupTest, AutoExecuteWithMissingSourceTellsAndGoesOn) {
  Settings("[Execution]\nImmediate=1\n[Files]\nSource=" + folder / "nothing.txt" + "\n");
  Start();
  ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"File to copy not found"});
  EXPECT_EQ(AutoExecuteCaption(state_), "Auto Execute");
  EXPECT_TRUE(ViewOf(state_).options[0].checked);
  EXPECT_EQ(state_.WindowHeight(), 104);
}

TEST_F(StartupTest, CloseSavesSourceAndTargetAsTheyStand) {
  Settings("; job\n[Name]\nAuto=1\n");
  // Set directly, without a start, to a file that does not exist: the close saves the text without
  // checking it.
  state_.SetSourceText(folder / "deleted-already.txt");
  state_.SetTargetText(Inside(out_, ""));
  EXPECT_TRUE(CloseRequested(state_, services));
  // The comment and the other section are kept as they were, and the missing [Files] section is
  // added at the end.
  EXPECT_EQ(SettingsText(),
            "; job\n[Name]\nAuto=1\n[Files]\nSource=" + folder / "deleted-already.txt" +
                "\nTarget=" + Inside(out_, "") + "\n");
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(StartupTest, FailedSaveAtCloseShowsTheErrorAndAsks) {
  // The executable's folder is a regular file: nothing can be written beside it.
  WriteFile(folder / "blocked", "");
  // The program's folder is given as a path through a regular file, so the settings file can be
  // neither created nor opened.
  FixedExecutableLocation blocked(folder / "blocked/tarnwick");
  const Services blocked_services = With({.executable = &blocked});
  // The answer to the question decides the close: no keeps the window open, yes closes it although
  // nothing was saved.
  for (bool answer : {false, true}) {
    boxes.shown.clear();
    boxes.answer = answer;
    EXPECT_EQ(CloseRequested(state_, blocked_services), answer);
    ASSERT_EQ(boxes.shown.size(), 2u);
    const Message& error = boxes.shown[0];
    // Compared without the reason, whose wording comes from the system; that it is not empty is
    // checked below.
    EXPECT_EQ((Message{error.icon, error.caption, error.text}),
              (Message{MessageIcon::kError, "Hollenby Tarnwick",
                       "Unable to write to " + folder / "blocked/velmo.ini."}));
    EXPECT_FALSE(error.reason.empty()) << "a log says why";
    EXPECT_EQ(boxes.shown[1].icon, MessageIcon::kQuestion);
    EXPECT_EQ(boxes.shown[1].default_answer, Answer::kNo);  // Enter keeps the window open
  }
}

struct ErrorTextCase {
  const char* message;
  const char* shown;
};

class StandardErrorTextTest : public ::testing::TestWithParam<ErrorTextCase> {};

// A period is added only if the last byte is greater than '.', which is 2E. '/' is 2F and gets
// one; '!' is 21 and ')' is 29, so they do not. The last byte of "é" is A9 and must be compared as
// unsigned, since as a negative char it would get none. An empty message stays empty.
TEST_P(StandardErrorTextTest, AddsAPeriodAfterCharactersThatSortAfterIt) {
  EXPECT_EQ(StandardErrorText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, StandardErrorTextTest,
    ::testing::Values(ErrorTextCase{"Unable to write to /x", "Unable to write to /x."},
                      ErrorTextCase{"done.", "done."}, ErrorTextCase{"really!", "really!"},
                      ErrorTextCase{"(a)", "(a)"}, ErrorTextCase{"ends in /", "ends in /."},
                      ErrorTextCase{"caf\xC3\xA9", "caf\xC3\xA9."}, ErrorTextCase{"", ""}));

// The result tells whether the call ended normally. A thrown value that is no exception class,
// such as 42, must be caught and shown too, so three calls give two boxes.
TEST(RunGuardedTest, ShowsWhatEscapesAndReportsIt) {
  testing::RecordingMessageBoxes boxes;
  EXPECT_TRUE(RunGuarded(boxes, "Title", [] {}));
  EXPECT_FALSE(RunGuarded(boxes, "Title", [] { throw InputOutputError("Cannot open /x"); }));
  EXPECT_FALSE(RunGuarded(boxes, "Title", [] { throw 42; }));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0], (Message{MessageIcon::kError, "Title", "Cannot open /x."}));
  EXPECT_EQ(boxes.shown[1].icon, MessageIcon::kError);
}

}  // namespace
}  // namespace tarnwick
