#include "commands/selection.h"

#include <gtest/gtest.h>

#include "chooser/chooser_folder.h"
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

  state.SetCopyEnabled(false);
  state.SetCopyDone(true);
  dialog.answer = "/home/me/new.txt";
  Button2Click(state, services);
  EXPECT_EQ(state.SourceText(), "/home/me/new.txt");
  EXPECT_TRUE(state.CopyEnabled());

  state.SetCopyEnabled(false);
  dialog.answer.reset();  // cancelled
  Button2Click(state, services);
  EXPECT_EQ(state.SourceText(), "/home/me/new.txt");
  EXPECT_TRUE(state.CopyEnabled());
  EXPECT_EQ(AutoExecuteCaption(state), "DONE");
  ASSERT_EQ(dialog.requests.size(), 2u);
  EXPECT_EQ(dialog.requests[0].initial_folder, "/opt/app/");
  EXPECT_EQ(dialog.requests[0].title, "Select File to Copy");
}

TEST_F(SelectionTest, WindowHeightCommands) {
  MainWindowState state("/");
  state.SetWindowHeight(kCollapsedWindowHeight);
  Button3Click(state, services);
  EXPECT_EQ(state.WindowHeight(), 300);
  Button3Click(state, services);
  EXPECT_EQ(state.WindowHeight(), 300);
  Panel2DblClick(state, services);  // the about text's double-click runs it too
  EXPECT_EQ(state.WindowHeight(), 104);
  Button3Click(state, services);
  Panel2DblClick(state, services);
  EXPECT_EQ(state.WindowHeight(), 104);
}

TEST_F(SelectionTest, TargetFollowsTheChooserWithTheWholePath) {
  const std::string deep =
      WithTrailingSeparator(PathText(fs::canonical(folder.Path()))) + "a-rather-long-folder-name";
  fs::create_directories(NativePath(deep));
  MainWindowState state("/");

  MoveChooserFolder(state, deep);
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
  EXPECT_EQ(opener.opened, std::vector<std::string>{kProjectPage});
}

}  // namespace
}  // namespace tarnwick
