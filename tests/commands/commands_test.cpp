/*
 * Calls the window's handlers directly, with no window on screen, on a MainWindowState and the
 * services of ScriptedWorld. ToggleTest runs the same bodies for three option buttons and compares
 * the caption in the state with the value in the settings file. SelectionTest checks what the
 * other handlers do to source, target, font, height and opened addresses. Each test starts from a
 * new state, so order matters only within a test.
 */
#include <gtest/gtest.h>

#include "commands/option_toggles.h"
#include "commands/selection.h"
#include "settings/settings_file.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

// The handler and the caption getter are stored as pointers, so one test body serves three
// buttons. Two rows share the key "Auto" and differ only in their section.
struct ToggleCase {
  const char* name;
  void (*press)(MainWindowState&, const Services&);
  const char* section;
  const char* key;
  const char* on_caption;
  const char* off_caption;
  const std::string& (MainWindowState::*caption)() const;
};

class ToggleTest : public ::testing::TestWithParam<ToggleCase>, protected testing::ScriptedWorld {
 protected:
  ToggleTest() : state_("/") {}
  // Reads through a new SettingsFile on each call. The fallback "absent" keeps a setting that was
  // not written from passing for "0" or "1".
  std::string Stored() {
    return SettingsFile(folder / "app/velmo.ini")
        .ReadSettingText(GetParam().section, GetParam().key, "absent");
  }
  const std::string& Caption() { return (state_.*GetParam().caption)(); }

  MainWindowState state_;
};

TEST_P(ToggleTest, FirstPressSwitchesOnAndCreatesTheFile) {
  GetParam().press(state_, services);
  EXPECT_EQ(Stored(), "1");
  EXPECT_EQ(Caption(), GetParam().on_caption);
  GetParam().press(state_, services);
  EXPECT_EQ(Stored(), "0");
  EXPECT_EQ(Caption(), GetParam().off_caption);
}

// The press has to read the file first: 5 counts as on, so "0" is stored although the captions set
// below say otherwise. Then "yes" counts as off, so "1" is stored.
TEST_P(ToggleTest, FlipsWhatTheFileHoldsNotWhatTheButtonShows) {
  // Edited by hand while the program runs: 5 reads as on.
  WriteFile(folder / "app/velmo.ini",
            std::string("[") + GetParam().section + "]\n" + GetParam().key + "=5\n");
  state_.SetAutoExecuteCaption("DONE");
  state_.SetAutoDeleteCaption("Auto Delete: Off");
  state_.SetAutoNameCaption("Auto Name: Off");
  GetParam().press(state_, services);
  EXPECT_EQ(Stored(), "0");
  EXPECT_EQ(Caption(), GetParam().off_caption);

  WriteFile(folder / "app/velmo.ini",
            std::string("[") + GetParam().section + "]\n" + GetParam().key + "=yes\n");
  GetParam().press(state_, services);
  EXPECT_EQ(Stored(), "1");
}

TEST_P(ToggleTest, RefusedWriteKeepsCaptionAndRaises) {
  // A plain file stands where the program's folder should be, so no settings file can be created
  // below it, whatever rights the user has.
  WriteFile(folder / "plain", "");
  FixedExecutableLocation blocked(folder / "plain/tarnwick");
  // Caption returns a reference into the state, so the old text must be copied. A reference would
  // follow a change and the last comparison would prove nothing.
  const std::string before = Caption();
  EXPECT_THROW(GetParam().press(state_, With(blocked)), SettingsWriteError);
  EXPECT_EQ(Caption(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ToggleTest,
    ::testing::Values(ToggleCase{"auto_execute", &Button4Click, "Execution", "Immediate",
                                 "Auto Execute: On", "Auto Execute: Off",
                                 &MainWindowState::AutoExecuteCaption},
                      ToggleCase{"auto_delete", &Button5Click, "Delete", "Auto", "Auto Delete: On",
                                 "Auto Delete: Off", &MainWindowState::AutoDeleteCaption},
                      ToggleCase{"auto_name", &Button6Click, "Name", "Auto", "Auto Name: On",
                                 "Auto Name: Off", &MainWindowState::AutoNameCaption}),
    [](const auto& info) { return std::string(info.param.name); });

class SelectionTest : public ::testing::Test, protected testing::ScriptedWorld {};

TEST_F(SelectionTest, FromButtonTakesTheChosenFileAndAlwaysEnablesCopying) {
  MainWindowState state("/");
  state.OpenDialog() = {"Select File to Copy", "/opt/app/", "All Files"};
  testing::ScriptedFileDialog& dialog = file_dialog;

  state.SetCopyEnabled(false);
  state.SetAutoExecuteCaption("DONE");
  dialog.answer = "/home/me/new.txt";
  Button2Click(state, services);
  EXPECT_EQ(state.SourceText(), "/home/me/new.txt");
  EXPECT_TRUE(state.CopyEnabled());

  state.SetCopyEnabled(false);
  dialog.answer.reset();  // cancelled
  // Cancelling keeps the earlier source but still turns copying on.
  Button2Click(state, services);
  EXPECT_EQ(state.SourceText(), "/home/me/new.txt");
  EXPECT_TRUE(state.CopyEnabled());
  EXPECT_EQ(state.AutoExecuteCaption(), "DONE");
  ASSERT_EQ(dialog.requests.size(), 2u);
  EXPECT_EQ(dialog.requests[0].initial_folder, "/opt/app/");
  EXPECT_EQ(dialog.requests[0].title, "Select File to Copy");
}

// Both directions set a fixed height and do not toggle: a second Button3Click stays at 300, and
// either double-click gives 104.
TEST_F(SelectionTest, WindowHeightCommands) {
  MainWindowState state("/");
  state.SetWindowHeight(kCollapsedWindowHeight);
  Button3Click(state, services);
  EXPECT_EQ(state.WindowHeight(), 300);
  Button3Click(state, services);
  EXPECT_EQ(state.WindowHeight(), 300);
  Memo1DblClick(state, services);
  EXPECT_EQ(state.WindowHeight(), 104);
  Button3Click(state, services);
  Panel2DblClick(state, services);
  EXPECT_EQ(state.WindowHeight(), 104);
}

TEST_F(SelectionTest, TargetFollowsTheChooserWithTheWholePath) {
  // With links in the scratch path resolved beforehand, the expected text is the same whether or
  // not the chooser resolves them.
  const std::string deep = fs::canonical(folder.Path()).string() + "/a-rather-long-folder-name";
  fs::create_directories(deep);
  MainWindowState state("/");

  state.MoveChooserFolder(deep);
  state.SetTargetText("something else");
  DriveComboBox1Change(state, services);
  EXPECT_EQ(state.TargetText(), deep);
  EXPECT_EQ(state.TargetFontSize(), kTargetFontAsBuilt);  // the length rule is not applied here

  // A different text is put in first, so the double-click has to write the path again.
  state.SetTargetText("x");
  DirDblClick(state, services);
  EXPECT_EQ(state.TargetText(), deep);
  EXPECT_EQ(state.TargetFontSize(), kTargetFontShrunk);
}

TEST_F(SelectionTest, ShortFolderKeepsTheBigFontOnDoubleClick) {
  MainWindowState state("/");
  state.MoveChooserFolder("/tmp");
  DirDblClick(state, services);
  EXPECT_EQ(state.TargetFontSize(), kTargetFontAsBuilt);
  Label1DblClick(state, services);  // the label's own double-click skips the length test
  EXPECT_EQ(state.TargetFontSize(), kTargetFontShrunk);
}

TEST_F(SelectionTest, LinkOpensOnlyWebAddresses) {
  // The scheme matches in either case, but the two slashes are required: "https:tw.example" is
  // refused, as is an empty address.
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
