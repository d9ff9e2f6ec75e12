// What each window could get wrong on its own, as one table of cases that the test of every
// window runs: the Qt window's and the Windows window's. A driver per window presses, clicks and
// looks; the cases say what a user does and what the window must show.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "commands/services.h"
#include "platform/path_text.h"
#include "support/test_support.h"
#include "view/window_layout.h"

namespace tarnwick::testing {

class WindowDriver {
 public:
  virtual ~WindowDriver() = default;

  // Makes the window over `services` and shows it; its start-up has run.
  virtual void Open(const Services& services) = 0;
  // Takes the window away without its close, before what it was given goes.
  virtual void Discard() = 0;

  virtual void Click(std::string_view control) = 0;
  // A double-click in the middle of the control, or `on_edge`: on the outermost pixel of its
  // frame.
  virtual void DoubleClick(std::string_view control, bool on_edge = false) = 0;
  // Until what the window asked of the drives has been answered and shown.
  virtual void Settle() = 0;

  enum class Key { kEnter, kEscape };
  // The control takes the keyboard focus and `key` is pressed there.
  virtual void Press(std::string_view control, Key key) = 0;

  // What the control shows.
  virtual std::string Text(std::string_view control) = 0;
  virtual layout::Size ClientSize() = 0;
  struct Font {
    bool bold_asked = false;  // what the window asked the system for
    bool bold_found = false;  // what the system gave it
    int pixels = 0;           // character height
  };
  virtual Font FontOf(std::string_view control) = 0;
};

struct WindowCase {
  const char* name;
  void (*run)(WindowDriver& window, ScriptedWorld& world);
};

namespace window_cases {

// A settings file that cannot be written: the program's folder is a file.
inline void ErrorBoxEndsWithAPeriod(WindowDriver& window, ScriptedWorld& world) {
  WriteFile(world.folder / "plain", "a file where a folder should be");
  const FixedExecutableLocation blocked(world.folder / "plain/tarnwick");
  window.Open(world.With({.executable = &blocked}));
  window.Click("Button6");
  ASSERT_EQ(world.boxes.shown.size(), 1u);
  EXPECT_EQ(world.boxes.shown[0].text,
            "Unable to write to " + world.folder / "plain/velmo.ini" + ".");
  EXPECT_EQ(window.Text("Button6"), "Auto Name: Off");
  window.Discard();
}

// The about text's sunken border is part of it.
inline void DoubleClickOnTheAboutTextsEdgeCollapses(WindowDriver& window, ScriptedWorld& world) {
  window.Open(world.services);
  window.Click("Button3");
  ASSERT_EQ(window.ClientSize(), (layout::Size{267, 273}));
  window.DoubleClick("Memo1", /*on_edge=*/true);
  EXPECT_EQ(window.ClientSize(), (layout::Size{267, 77}));
  window.Click("Button3");
  window.DoubleClick("Memo1");
  EXPECT_EQ(window.ClientSize(), (layout::Size{267, 77}));
  window.Discard();
}

// After a copy into a folder too long for the label, the label shows "..." for what goes before
// the folder's own name, which it shows whole: a root that does not fit beside it gives way, and
// no other name is ever cut. The name is as long as the Windows window's label takes with "...",
// but not with its drive as well.
inline void LongTargetKeepsItsLastFolderWhole(WindowDriver& window, ScriptedWorld& world) {
  const std::string name = "another_long_folder_name2";
  const std::string deep = PathText(std::filesystem::canonical(world.folder.Path())) +
                           NativeSeparators("/some/deeper/backups/" + name);
  std::filesystem::create_directories(NativePath(deep));
  WriteFile(world.folder / "report.txt", "report");
  WriteFile(world.folder / "app/velmo.ini",
            "[Files]\nSource=" + world.folder / "report.txt" + "\nTarget=" + deep + "\n");
  window.Open(world.services);
  window.Click("Button1");
  ASSERT_TRUE(world.boxes.shown.empty()) << world.boxes.Texts().front();
  ASSERT_EQ(ReadFile(WithTrailingSeparator(deep) + "report.txt"), "report");

  const std::string shown = window.Text("Label1");
  const std::string whole = WithTrailingSeparator(deep);
  const std::size_t dots = shown.find("...");
  ASSERT_NE(dots, std::string::npos) << shown;
  EXPECT_EQ(shown.substr(0, dots), whole.substr(0, dots)) << shown;  // a whole root, or none
  const std::string after = shown.substr(dots + 3);
  EXPECT_TRUE(whole.ends_with(after)) << shown;
  // Whole names after "...", or the end of the last one alone.
  EXPECT_TRUE((!after.empty() && IsPathSeparator(after.front())) ||
              after.find(kPreferredSeparator) == after.size() - 1)
      << shown;
  EXPECT_TRUE(shown.ends_with(kPreferredSeparator + name + kPreferredSeparator)) << shown;
  window.Discard();
}

// The label's small size is 10 points, still bold, as asked and as found.
inline void TargetLabelAtItsSmallSizeIsBold(WindowDriver& window, ScriptedWorld& world) {
  window.Open(world.services);
  const WindowDriver::Font big = window.FontOf("Label1");
  EXPECT_TRUE(big.bold_asked);
  EXPECT_TRUE(big.bold_found);
  EXPECT_EQ(big.pixels, 16);
  window.DoubleClick("Label1");
  const WindowDriver::Font small = window.FontOf("Label1");
  EXPECT_TRUE(small.bold_asked);
  EXPECT_TRUE(small.bold_found);
  EXPECT_EQ(small.pixels, 13);  // 10 points at 96 dots per inch
  window.Discard();
}

// Enter or Escape on the about text folds the window as a double-click does; Enter on the link
// opens it as a click does; Escape elsewhere folds nothing.
inline void KeysFoldFromTheAboutTextAndOpenTheLink(WindowDriver& window, ScriptedWorld& world) {
  window.Open(world.services);
  for (const WindowDriver::Key key : {WindowDriver::Key::kEnter, WindowDriver::Key::kEscape}) {
    window.Click("Button3");
    ASSERT_EQ(window.ClientSize(), (layout::Size{267, 273}));
    window.Press("Memo1", key);
    EXPECT_EQ(window.ClientSize(), (layout::Size{267, 77}));
  }
  window.Click("Button3");
  window.Press("Dir", WindowDriver::Key::kEscape);
  window.Press("Button2", WindowDriver::Key::kEscape);
  EXPECT_EQ(window.ClientSize(), (layout::Size{267, 273}));
  window.Press("URLlabel", WindowDriver::Key::kEnter);
  EXPECT_EQ(world.opener.opened, std::vector<std::string>{layout::kProjectPage});
  EXPECT_EQ(window.ClientSize(), (layout::Size{267, 273}));
  window.Discard();
}

}  // namespace window_cases

inline const WindowCase kWindowCases[] = {
    {"ErrorBoxEndsWithAPeriod", window_cases::ErrorBoxEndsWithAPeriod},
    {"DoubleClickOnTheAboutTextsEdgeCollapses",
     window_cases::DoubleClickOnTheAboutTextsEdgeCollapses},
    {"LongTargetKeepsItsLastFolderWhole", window_cases::LongTargetKeepsItsLastFolderWhole},
    {"TargetLabelAtItsSmallSizeIsBold", window_cases::TargetLabelAtItsSmallSizeIsBold},
    {"KeysFoldFromTheAboutTextAndOpenTheLink",
     window_cases::KeysFoldFromTheAboutTextAndOpenTheLink},
};

}  // namespace tarnwick::testing
