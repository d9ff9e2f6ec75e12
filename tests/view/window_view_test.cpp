#include "view/window_view.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick {
namespace {

struct CaptionCase {
  OptionState option;
  bool copy_done;
  const char* auto_execute;
  const char* auto_delete;
  const char* auto_name;
};

// Each caption letter for letter: the copy and the scheduler's log compare them.
TEST(CaptionsTest, ShowEachOptionAndTheMarkOfACompletedCopy) {
  const CaptionCase cases[] = {
      {OptionState::kAsBuilt, false, "Auto Execute", "Auto Delete", "Auto Name"},
      {OptionState::kOn, false, "Auto Execute: On", "Auto Delete: On", "Auto Name: On"},
      {OptionState::kOff, false, "Auto Execute: Off", "Auto Delete: Off", "Auto Name: Off"},
      {OptionState::kAsBuilt, true, "DONE", "Auto Delete", "Auto Name"},
      {OptionState::kOff, true, "DONE", "Auto Delete: Off", "Auto Name: Off"},
  };
  for (const CaptionCase& c : cases) {
    MainWindowState state("/");
    state.SetAutoExecute(c.option);
    state.SetAutoDelete(c.option);
    state.SetAutoName(c.option);
    state.SetCopyDone(c.copy_done);
    const WindowView view = ViewOf(state);
    EXPECT_EQ(view.auto_execute.text, c.auto_execute);
    EXPECT_EQ(view.auto_delete.text, c.auto_delete);
    EXPECT_EQ(view.auto_name.text, c.auto_name);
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
  EXPECT_FALSE(view.auto_execute.enabled);
  EXPECT_EQ(view.target, "/data");
  EXPECT_EQ(view.target_font, kTargetFontShrunk);
  EXPECT_EQ(view.target_size, (layout::Size{230, 20}));
  EXPECT_EQ(view.chooser_folder, "/data");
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
      {layout::kButton1.place, {267, 77}, true},
      {layout::kPanel1.place, {267, 77}, false},
      {layout::kPanel1.place, {267, 80}, false},
      {layout::kPanel1.place, {267, 81}, true},
      {layout::kButton5.place, {175, 77}, false},  // starts at the right-hand edge
      {layout::kButton5.place, {176, 77}, true},
      {{0, 0, 0, 10}, {267, 77}, false},  // an empty control shows nothing
      {layout::kButton1.place, {0, 0}, false},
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

}  // namespace
}  // namespace tarnwick
