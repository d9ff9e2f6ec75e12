#include "view/window_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace tarnwick {
namespace {

struct OptionButtonCase {
  OptionState option;
  bool copy_done;
  bool caption_as_built;  // the start-up copied
  const char* auto_execute;
  const char* auto_delete;
  const char* auto_name;
  bool checked;  // each button, as screen readers hear it
};

// Each caption letter for letter: the copy and the scheduler's log compare them. Screen readers
// hear each button as a switch named after its option, checked while the option is on, whatever
// the face shows.
TEST(OptionButtonsTest, ShowEachOptionOrTheMarkOfACopyAndAreCheckedWhileTheOptionIsOn) {
  const OptionButtonCase cases[] = {
      // A start-up cut short: no option read.
      {OptionState::kAsBuilt, false, false, "Auto Execute", "Auto Delete", "Auto Name", false},
      {OptionState::kOn, false, false, "Auto Execute: On", "Auto Delete: On", "Auto Name: On",
       true},
      {OptionState::kOff, false, false, "Auto Execute: Off", "Auto Delete: Off", "Auto Name: Off",
       false},
      {OptionState::kAsBuilt, true, false, "DONE", "Auto Delete", "Auto Name", false},
      // Switched off, then copied by hand.
      {OptionState::kOff, true, false, "DONE", "Auto Delete: Off", "Auto Name: Off", false},
      // The start-up copy did not complete, or did.
      {OptionState::kOn, false, true, "Auto Execute", "Auto Delete: On", "Auto Name: On", true},
      {OptionState::kOn, true, true, "DONE", "Auto Delete: On", "Auto Name: On", true},
  };
  for (const OptionButtonCase& c : cases) {
    MainWindowState state("/");
    state.SetAutoExecute(c.option);
    state.SetAutoDelete(c.option);
    state.SetAutoName(c.option);
    state.SetCopyDone(c.copy_done);
    state.SetAutoExecuteCaptionAsBuilt(c.caption_as_built);
    const WindowView view = ViewOf(state);
    SCOPED_TRACE(std::string(c.auto_execute) + (c.caption_as_built ? " after the start-up" : ""));
    const auto& [auto_execute, auto_delete, auto_name] = view.options;
    EXPECT_EQ(auto_execute.text, c.auto_execute);
    EXPECT_EQ(auto_delete.text, c.auto_delete);
    EXPECT_EQ(auto_name.text, c.auto_name);
    for (const OptionButtonView& button : view.options) {
      EXPECT_EQ(button.checked, c.checked) << button.name;
    }
    // The face's "DONE" is heard with the name, which does not say it.
    EXPECT_EQ(auto_execute.description, c.copy_done ? "DONE" : "");
    EXPECT_EQ(auto_delete.description, "");
    EXPECT_EQ(auto_execute.name, "Auto Execute");
    EXPECT_EQ(auto_delete.name, "Auto Delete");
    EXPECT_EQ(auto_name.name, "Auto Name");
    // Each button shows its own option's caption.
    EXPECT_EQ(CaptionText(layout::Named("Button4"), view), c.auto_execute);
    EXPECT_EQ(CaptionText(layout::Named("Button5"), view), c.auto_delete);
    EXPECT_EQ(CaptionText(layout::Named("Button6"), view), c.auto_name);
  }
}

TEST(WindowViewTest, ShowsTheStateAsItIs) {
  MainWindowState state("/data");
  state.SetSourceText("/data/R&D.txt");
  state.SetCopyEnabled(false);
  state.SetAutoExecuteEnabled(false);
  state.SetTargetLabelFont(TargetFont::kShrunk);
  const WindowView view = ViewOf(state);
  EXPECT_EQ(view.copy.text, "/data/R&D.txt");  // shortened and escaped by the window
  EXPECT_FALSE(view.copy.enabled);
  EXPECT_FALSE(view.options[0].enabled);  // Auto Execute waits for a file with the copy button
  EXPECT_TRUE(view.options[1].enabled);
  EXPECT_EQ(view.target, "/data");
  EXPECT_EQ(view.target_font, kTargetFontShrunk);
  EXPECT_EQ(view.target_size, (layout::Size{230, 20}));
  EXPECT_EQ(view.chooser.folder, "/data");
  EXPECT_EQ(TargetFontSize(TargetFont::kAsBuilt), (FontSize{16, FontUnit::kPixels}));
  EXPECT_EQ(TargetFontSize(TargetFont::kShrunk), (FontSize{10, FontUnit::kPoints}));
}

// The state's sizes are outer sizes on the classic frame; the client areas they leave are what
// a window keeps on any frame.
TEST(WindowViewTest, TheChooserIsBuiltOnceTheWindowShowsIt) {
  struct Case {
    int height;
    layout::Size client;
    bool chooser;
  };
  for (const Case& c : {Case{kCollapsedWindowHeight, {267, 77}, false},
                        Case{kExpandedWindowHeight, {267, 273}, true},
                        Case{kAsBuiltWindowHeight, {267, 275}, true}}) {
    MainWindowState state("/");
    state.SetWindowHeight(c.height);
    const WindowView view = ViewOf(state);
    EXPECT_EQ(view.window_size, (layout::Size{275, c.height}));
    EXPECT_EQ(layout::ClassicClientSize(view.window_size), c.client) << c.height;
    EXPECT_EQ(layout::ClassicOuterSize(c.client), view.window_size) << c.height;
    EXPECT_EQ(view.chooser_needed, c.chooser) << c.height;
  }
}

// The collapsed window's client area is 77 high and the chooser's panel starts at 80: the
// rows between show only the window's face.
TEST(WindowViewTest, TheChooserIsInViewOncePastThePanelsTop) {
  EXPECT_EQ(layout::ClassicClientSize({kWindowWidth, kCollapsedWindowHeight}).height, 77);
  EXPECT_FALSE(ChooserInView(77));
  EXPECT_FALSE(ChooserInView(80));
  EXPECT_TRUE(ChooserInView(81));
}

TEST(InViewTest, AControlIsInViewWhenAnyOfItIsInTheClientArea) {
  struct Case {
    layout::Place place;
    layout::Size client;
    bool in_view;
  };
  const Case cases[] = {
      {layout::Named("Button1").place, {267, 77}, true},
      {layout::Named("Panel1").place, {267, 77}, false},
      {layout::Named("Panel1").place, {267, 80}, false},
      {layout::Named("Panel1").place, {267, 81}, true},
      {layout::Named("Button5").place, {175, 77}, false},  // starts at the right-hand edge
      {layout::Named("Button5").place, {176, 77}, true},
      {{0, 0, 0, 10}, {267, 77}, false},  // an empty control shows nothing
      {layout::Named("Button1").place, {0, 0}, false},
      {{-10, -10, 11, 11}, {267, 77}, true},
      {{-10, -10, 10, 10}, {267, 77}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InView(c.place, c.client), c.in_view)
        << c.place.left << "," << c.place.top << " " << c.place.width << "x" << c.place.height
        << " in " << c.client.width << "x" << c.client.height;
  }
}

TEST(ButtonTextTest, AnAmpersandIsShownNotTakenForAShortcut) {
  EXPECT_EQ(ButtonText("R&D"), "R&&D");
  EXPECT_EQ(ButtonText("&&"), "&&&&");
  EXPECT_EQ(ButtonText("Auto Name"), "Auto Name");
}

TEST(AboutTextTest, LinesJoinedAsTheToolkitBreaksThem) {
  const std::string text = AboutText("\r\n");
  EXPECT_EQ(text.substr(0, 12), "Tarnwick\r\n\r\n");
  EXPECT_NE(text.find("\r\n2) No-Input action \r\nfor scheduled use.\r\n"), std::string::npos);
  EXPECT_NE(text.find("settings for folders.\r\n\r\n"), std::string::npos);
  EXPECT_NE(text.substr(text.size() - 2), "\r\n");  // no line break after the last line
}

// The table every window is made from: names found once each, panels made before what they
// hold, and Tab going round the window as the layout numbers it.
TEST(ControlTableTest, NamesPanelsAndTabOrder) {
  std::set<std::string> names;
  std::set<std::string> made;
  for (const layout::Control& control : layout::kControls) {
    EXPECT_TRUE(names.insert(control.name).second) << control.name;
    if (control.parent != nullptr) {
      EXPECT_TRUE(made.contains(control.parent)) << control.name;
      EXPECT_EQ(layout::Named(control.parent).kind, layout::Kind::kPanel) << control.name;
    }
    made.insert(control.name);
    EXPECT_EQ(control.caption == layout::Caption::kText, control.text != nullptr) << control.name;
  }
  std::vector<std::string> order;
  for (const layout::Control* control : TabOrder()) order.emplace_back(control->name);
  EXPECT_EQ(order,
            (std::vector<std::string>{"Button1", "Button2", "Button3", "Button4", "Button5", "Dir",
                                      "DriveComboBox1", "URLlabel", "Button6", "Memo1"}));
  EXPECT_EQ(layout::IndexOf("Nothing"), -1);
  EXPECT_EQ(layout::PlaceInWindow(layout::Named("Dir")), (layout::Place{2, 104, 133, 153}));
}

TEST(ControlTableTest, CaptionsComeFromTheTableOrTheView) {
  using testing::Native;
  MainWindowState state(Native("/data"));
  state.SetSourceText(Native("/data/reports/R&D.txt"));
  state.SetAutoName(OptionState::kOn);
  const WindowView view = ViewOf(state);
  EXPECT_EQ(CaptionText(layout::Named("Button2"), view), "From");
  EXPECT_EQ(CaptionText(layout::Named("Button1"), view), Native("/data/reports/R&D.txt"));
  EXPECT_EQ(CaptionText(layout::Named("Label1"), view), Native("/data"));
  EXPECT_EQ(CaptionText(layout::Named("Button6"), view), "Auto Name: On");
  EXPECT_EQ(CaptionText(layout::Named("URLlabel"), view), "https://tw.example");
  EXPECT_EQ(CaptionText(layout::Named("Memo1"), view, "\r\n"), AboutText("\r\n"));

  // Every character 10 pixels wide: a path shortened to fit, a button's "&" shown as itself.
  const TextWidth width = [](std::string_view text) { return 10 * static_cast<int>(text.size()); };
  EXPECT_EQ(ShownText(layout::Named("Button1"), view, width, 150),
            Native("/") + "..." + kPreferredSeparator + "R&&D.txt");
  EXPECT_EQ(ShownText(layout::Named("Label1"), view, width, 100), Native("/data"));
  EXPECT_EQ(ShownText(layout::Named("Button6"), view, width, 10), "Auto Name: On");

  // What a window makes sure fits each button.
  EXPECT_EQ(
      CaptionsShown(layout::Named("Button4")),
      (std::vector<std::string>{"Auto Execute", "Auto Execute: On", "Auto Execute: Off", "DONE"}));
  EXPECT_EQ(CaptionsShown(layout::Named("Button5")),
            (std::vector<std::string>{"Auto Delete", "Auto Delete: On", "Auto Delete: Off"}));
  EXPECT_EQ(CaptionsShown(layout::Named("Button3")), std::vector<std::string>{"To"});
  EXPECT_TRUE(CaptionsShown(layout::Named("Button1")).empty());
}

// A screen reader hears where a completed copy went, once for each copy, two alike included; a
// failure's box speaks for itself.
TEST(AnnouncementTest, EachCompletedCopyIsToldWithItsDestination) {
  struct Case {
    CopyOutcome outcome;
    const char* told;
  };
  const Case cases[] = {
      {CopyOutcome::kCopied, "Copied to /mnt/backup/report.txt"},
      {CopyOutcome::kMoved, "Moved to /mnt/backup/report.txt"},
      // Copied; the source could not be deleted, which its box says.
      {CopyOutcome::kSourceKept, "Copied to /mnt/backup/report.txt"},
      {CopyOutcome::kSourceMissing, ""},
      {CopyOutcome::kFailed, ""},
      {CopyOutcome::kUnconfirmed, ""},
      {CopyOutcome::kIncomplete, ""},
      {CopyOutcome::kCancelled, ""},
  };
  MainWindowState state("/");
  EXPECT_EQ(ViewOf(state).announcement, Announcement{});
  int serial = 0;
  for (const Case& c : cases) {
    state.SetLastCopy(c.outcome, "/mnt/backup/report.txt");
    const Announcement told = ViewOf(state).announcement;
    EXPECT_EQ(told.text, c.told) << static_cast<int>(c.outcome);
    EXPECT_GT(told.serial, serial);
    serial = told.serial;
  }
  // The same copy again is a new announcement.
  state.SetLastCopy(CopyOutcome::kCopied, "/mnt/backup/report.txt");
  const Announcement first = ViewOf(state).announcement;
  state.SetLastCopy(CopyOutcome::kCopied, "/mnt/backup/report.txt");
  EXPECT_EQ(ViewOf(state).announcement.text, first.text);
  EXPECT_NE(ViewOf(state).announcement.serial, first.serial);
}

// "To" is heard with the target it will choose, whole, as the label shows it.
TEST(WindowViewTest, ToIsDescribedByTheTarget) {
  MainWindowState state(testing::Native("/data"));
  state.SetTargetText(testing::Native("/mnt/backup/a folder name too long for the label"));
  const WindowView view = ViewOf(state);
  EXPECT_EQ(DescriptionText(layout::Named("Button3"), view),
            testing::Native("/mnt/backup/a folder name too long for the label"));
  EXPECT_EQ(DescriptionText(layout::Named("Button2"), view), "");
}

// The chain's folders and the subfolders below them are told apart by their level.
TEST(ChooserViewTest, EachFolderRowIsHeardWithItsLevel) {
  const FolderList list(
      testing::Native("/data/reports"),
      std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"2024", "2025"}));
  std::vector<std::string> levels;
  for (std::size_t row = 0; row < list.Size(); ++row) {
    levels.push_back(FolderRowDescription(list, row));
  }
  EXPECT_EQ(levels,
            (std::vector<std::string>{"level 1", "level 2", "level 3", "level 4", "level 4"}));
  const FolderList unlisted(testing::Native("/data"), nullptr, "Permission denied");
  EXPECT_EQ(FolderRowDescription(unlisted, 2), "");  // the row that says why
}

TEST(ChooserViewTest, ListsTheDrivesAndTheFolderOnceListed) {
  MainWindowState state(testing::Native("/data/reports"));
  EXPECT_EQ(ViewOf(state).chooser.list->Size(), 3u);  // the chain alone, until listed
  EXPECT_EQ(ViewOf(state).chooser.drive, -1);
  state.SetDrives({{{testing::Native("/"), ""}, testing::Native("/")},
                   {{testing::Native("/data"), "DATA"}, testing::Native("/data")}});
  state.SetListing(
      {testing::Native("/data/reports"),
       std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"2024", "2025"})});
  const ChooserView chooser = ViewOf(state).chooser;
  EXPECT_EQ(chooser.list->Size(), 5u);
  EXPECT_EQ(chooser.list->PathAt(4), testing::Native("/data/reports/2025"));
  EXPECT_EQ(chooser.drive, 1);
  EXPECT_EQ(chooser.drives[1],
            (DriveItem{testing::Native("/data"), testing::Native("/data") + " [DATA]"}));
  // Another folder's listing is not this one's.
  state.SetChooserFolder(testing::Native("/data"));
  EXPECT_EQ(ViewOf(state).chooser.list->Size(), 2u);
}

}  // namespace
}  // namespace tarnwick
