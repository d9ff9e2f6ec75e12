/*
 * Calls the window's command functions directly on a MainWindowState and checks the state they
 * leave: source and target text, window height, label font and chooser folder. No real window is
 * involved, since the file dialog and the address opener are scripted members of the fixture,
 * which also record what they were asked. The later tests hand FolderAnswered a question with a
 * ready-made answer, so a late or failing drive is played out without waiting for one.
 */
#include "commands/selection.h"

#include <gtest/gtest.h>

#include "chooser/chooser_folder.h"
#include "platform/error.h"
#include "support/test_support.h"
#include "view/window_view.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

class SelectionTest : public ::testing::Test, protected testing::ScriptedWorld {};

TEST_F(SelectionTest, FromButtonTakesTheChosenFileAndAlwaysEnablesCopying) {
  MainWindowState state("/");
  state.OpenDialog() = {"Select File to Copy", "/opt/app/", "All Files"};
  testing::ScriptedFileDialog& dialog = file_dialog;

  // Copying is switched off and the done mark set beforehand, so the checks show what the click
  // itself changes.
  state.SetCopyEnabled(false);
  state.SetCopyDone(true);
  dialog.answer = "/home/me/new.txt";
  Button2Click(state, services);
  EXPECT_EQ(state.SourceText(), "/home/me/new.txt");
  EXPECT_TRUE(state.CopyEnabled());

  // Switched off again, because the first click left it on and would hide whether a cancelled
  // dialog enables copying too.
  state.SetCopyEnabled(false);
  dialog.answer.reset();  // cancelled
  Button2Click(state, services);
  EXPECT_EQ(state.SourceText(), "/home/me/new.txt");
  EXPECT_TRUE(state.CopyEnabled());
  // The done mark set at the start still shows: neither the choice nor the cancelled dialog clears
  // it.
  EXPECT_EQ(OptionCaption(state, Option::kAutoExecute), "DONE");
  ASSERT_EQ(dialog.requests.size(), 2u);
  EXPECT_EQ(dialog.requests[0].initial_folder, "/opt/app/");
  EXPECT_EQ(dialog.requests[0].title, "Select File to Copy");
}

TEST_F(SelectionTest, WindowHeightCommands) {
  MainWindowState state("/");
  state.SetWindowHeight(kCollapsedWindowHeight);
  Button3Click(state, services);
  EXPECT_EQ(state.WindowHeight(), 300);
  // A second click stays at 300, so the command sets a height and does not toggle.
  Button3Click(state, services);
  EXPECT_EQ(state.WindowHeight(), 300);
  Panel2DblClick(state, services);  // the about text's double-click runs it too
  EXPECT_EQ(state.WindowHeight(), 104);
  Button3Click(state, services);
  Panel2DblClick(state, services);
  EXPECT_EQ(state.WindowHeight(), 104);
}

TEST_F(SelectionTest, TargetFollowsTheChooserWithTheWholePath) {
  // The canonical path is used because the chooser's folder is compared as text below. The
  // 25-character last name makes the path long enough for the font to shrink on a double-click.
  const std::string deep =
      WithTrailingSeparator(PathText(fs::canonical(folder.Path()))) + "a-rather-long-folder-name";
  fs::create_directories(NativePath(deep));
  MainWindowState state("/");

  MoveChooserFolder(state, deep);
  // Stale text, so that the match below can only come from the command writing the target.
  state.SetTargetText("something else");
  DriveComboBox1Change(state, services);
  EXPECT_EQ(state.TargetText(), deep);
  EXPECT_EQ(TargetFontSize(state.TargetLabelFont()),
            kTargetFontAsBuilt);  // the length rule is not applied here

  state.SetTargetText("x");
  DirDblClick(state, services);
  EXPECT_EQ(state.TargetText(), deep);
  EXPECT_EQ(TargetFontSize(state.TargetLabelFont()), kTargetFontShrunk);
}

TEST_F(SelectionTest, ShortFolderKeepsTheBigFontOnDoubleClick) {
  MainWindowState state("/");
  MoveChooserFolder(state, testing::Native("/"));
  DirDblClick(state, services);
  EXPECT_EQ(TargetFontSize(state.TargetLabelFont()), kTargetFontAsBuilt);
  // The target is as short as before, yet the font shrinks.
  Label1DblClick(state, services);  // the label's own double-click skips the length test
  EXPECT_EQ(TargetFontSize(state.TargetLabelFont()), kTargetFontShrunk);
}

TEST_F(SelectionTest, LinkOpensOnlyWebAddresses) {
  for (const char* address :
       {"https://tw.example", "HTTP://tw.example/x", "file:///etc/passwd", "/usr/bin/xterm",
        "javascript:alert(1)", "ftp://tw.example", "https:tw.example", ""}) {
    OpenWebAddress(opener, address);
  }
  EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://tw.example", "HTTP://tw.example/x"}));

  opener.opened.clear();
  MainWindowState state("/");
  URLlabelClick(state, services);
  EXPECT_EQ(opener.opened, std::vector<std::string>{layout::kProjectPage});
}

// Answers that come late, or not at all, as the window's questions to a drive bring them.
class FolderAnswerTest : public SelectionTest {
 protected:
  FolderAnswerTest() : state_(PathText(fs::current_path())) {
    // The folders must exist before fs::canonical is called, which fails on a missing path.
    fs::create_directories(folder.Path() / "out/Sub");
    out_ = PathText(fs::canonical(folder.Path() / "out"));
    MoveChooserFolder(state_, out_);
    // A marker text: tests that expect no move check that it is still there.
    state_.SetTargetText("kept");
  }
  MainWindowState state_;
  std::string out_;
};

TEST_F(FolderAnswerTest, AMoveWithoutAnAnswerInTimeIsAnErrorAndChangesNothing) {
  const std::string sub = testing::Inside(out_, "Sub");
  for (const auto purpose : {FolderQuestion::Purpose::kOpen, FolderQuestion::Purpose::kDrive}) {
    // Caught by hand instead of with EXPECT_THROW, because the message is checked as well.
    try {
      FolderAnswered(state_, services, {.purpose = purpose, .folder = sub},
                     {.in_time = false, .folder = sub});
      ADD_FAILURE() << "no error";
    } catch (const InputOutputError& error) {
      EXPECT_EQ(std::string(error.what()),
                "Cannot open the folder " + sub + ": its drive did not answer within 5 seconds");
    }
    EXPECT_EQ(state_.ChooserFolder(), out_);
    EXPECT_EQ(state_.TargetText(), "kept");
  }
}

TEST_F(FolderAnswerTest, AListingWithoutAnAnswerIsAnErrorAndIsNotAskedAgain) {
  state_.SetListingAsked(out_);
  EXPECT_THROW(
      FolderAnswered(state_, services, {.purpose = FolderQuestion::Purpose::kList, .folder = out_},
                     {.in_time = false, .folder = out_}),
      InputOutputError);
  EXPECT_EQ(state_.Listing().folder, out_);  // listed as empty: not asked again
  // The pending question is cleared even though the answer is an error.
  EXPECT_EQ(state_.ListingAsked(), "");
  EXPECT_EQ(state_.TargetText(), "kept");

  // The chooser moved on before the answer came: it is nobody's any more.
  FolderAnswered(state_, services, {.purpose = FolderQuestion::Purpose::kList, .folder = "/x"},
                 {.in_time = false, .folder = "/x"});
  // The late answer for "/x" neither throws nor replaces the listing of the current folder.
  EXPECT_EQ(state_.Listing().folder, out_);
}

TEST_F(FolderAnswerTest, AMoveTheDriveAnsweredMovesTheChooserAndShowsItsFolders) {
  const std::string sub = testing::Inside(out_, "Sub");
  FolderAnswered(state_, services, {.purpose = FolderQuestion::Purpose::kOpen, .folder = sub},
                 {.folder = sub, .subfolders = {"a", "b"}});
  EXPECT_EQ(state_.ChooserFolder(), sub);
  EXPECT_EQ(state_.TargetText(), sub);
  // The list holds the chain of rows down to the folder, then its subfolders. Sub is empty on the
  // disk, so the two extra rows come from the answer's "a" and "b".
  EXPECT_EQ(ChooserList(state_).Size(), ChooserList(state_).ChainLength() + 2);

  // A drive's folder that cannot be opened says why, in the drive's own words.
  EXPECT_THROW(
      FolderAnswered(state_, services, {.purpose = FolderQuestion::Purpose::kDrive, .folder = out_},
                     {.folder = out_, .error = SystemError::Because("Input/output error")}),
      InputOutputError);
  // The failed question was about out_, so staying at sub shows that the error is raised without
  // moving the chooser.
  EXPECT_EQ(state_.ChooserFolder(), sub);
}

TEST_F(FolderAnswerTest, ActivatingARowMovesToItsFolder) {
  state_.SetWindowHeight(kExpandedWindowHeight);
  KeepChooserListed(state_, services);  // answered at once: no window waits here
  const FolderList list = ChooserList(state_);
  ASSERT_EQ(list.Size(), list.ChainLength() + 1);
  // Rows count from 0, so the index equal to the chain's length is the first row after the chain,
  // here Sub, the only subfolder.
  ActivateFolder(state_, services, static_cast<int>(list.ChainLength()), false);
  EXPECT_EQ(state_.ChooserFolder(), testing::Inside(out_, "Sub"));
  EXPECT_EQ(state_.TargetText(), testing::Inside(out_, "Sub"));
  ActivateFolder(state_, services, 999, true);  // below the last row: nothing
  EXPECT_EQ(state_.TargetText(), testing::Inside(out_, "Sub"));
}

}  // namespace
}  // namespace tarnwick
