// The window as data, the same for every front-end: one table of its controls (where each
// stands, what it says, what it tells a screen reader, where Tab takes it and which action each
// of its events raises), and the look that goes with them. Places are in pixels at 96 dots per
// inch, relative to the control's parent (the window's client area, or the panel it sits in).
// A window makes its controls by walking the table; it spells no control and no text of its own.
#pragma once

#include <array>
#include <string_view>

#include "state/main_window_state.h"
#include "view/action.h"

namespace tarnwick::layout {

struct Place {
  int left;
  int top;
  int width;
  int height;
  friend bool operator==(const Place&, const Place&) = default;
};

struct Size {
  int width;
  int height;
  friend bool operator==(const Size&, const Size&) = default;
};

// What a window makes for a row: the toolkit's nearest control.
enum class Kind {
  kButton,         // a push button
  kOptionButton,   // a push button that switches an option: a switch to screen readers
  kTargetLabel,    // centred text of a fixed size, in the target's colours and font
  kPanel,          // a raised panel holding controls of its own, its caption behind them
  kDriveSelector,  // a drop-down list of the drives
  kFolderList,     // the folder chooser's list
  kLink,           // a web address, sized to its text
  kAboutText,      // read-only lines of text
};

// Where a control's caption comes from.
enum class Caption {
  kText,       // `text`, as it stands
  kSource,     // the source text (the copy button's face), shortened to fit
  kTarget,     // the target text, shortened to fit
  kOption,     // the caption of the option whose button it is (view/options.h)
  kAboutText,  // the about text below
  kItems,      // none: it shows the view's items
};

struct Control {
  const char* name;  // also how tests and probes find it
  Kind kind;
  const char* parent;  // the panel it sits in; nullptr for the window
  Place place;
  Caption caption;
  const char* text;  // its caption when `caption` is kText; otherwise nullptr
  const char* hint;  // its tooltip; "" for none
  // What a screen reader calls it where its caption does not name it; nullptr: its caption.
  const char* accessible_name;
  int tab;                       // where Tab takes it among its siblings; -1: it takes no focus
  Action click = Action::kNone;  // a press, a click, or a drive picked from the open list
  Action double_click = Action::kNone;
  Action enter = Action::kNone;   // Enter while it has the focus
  Action step = Action::kNone;    // a drive stepped to with the keys while the list is closed
  Action escape = Action::kNone;  // Escape while it has the focus
  // The control whose caption a screen reader hears with this one's name, as its description;
  // nullptr for none.
  const char* described_by = nullptr;
};

// The link's address: the maker's page, where updates are published.
inline constexpr const char* kProjectPage = "https://tw.example";

// In the order a window makes them: each panel before what it holds.
inline constexpr std::array kControls = {
    // The copy button; its face is the source text, which also describes it to a screen reader.
    Control{"Button1",
            Kind::kButton,
            nullptr,
            {32, 8, 233, 25},
            Caption::kSource,
            nullptr,
            "Click to copy and delete",
            "Copy",
            0,
            Action::kCopy,
            Action::kNone,
            Action::kCopy},
    Control{"Button2",
            Kind::kButton,
            nullptr,
            {1, 8, 28, 25},
            Caption::kText,
            "From",
            "Click to Select File to Copy",
            nullptr,
            1,
            Action::kChooseSource,
            Action::kNone,
            Action::kChooseSource},
    Control{"Button3",
            Kind::kButton,
            nullptr,
            {1, 32, 28, 25},
            Caption::kText,
            "To",
            "Click to Select Target Folder",
            nullptr,
            2,
            Action::kShowChooser,
            Action::kNone,
            Action::kShowChooser,
            Action::kNone,
            Action::kNone,
            "Label1"},
    // The target; a screen reader hears it whole, however the label shortens it.
    Control{"Label1",
            Kind::kTargetLabel,
            nullptr,
            {33, 35, kTargetLabelWidth, kTargetLabelHeight},
            Caption::kTarget,
            nullptr,
            "Click To Button to Select Target Folder",
            nullptr,
            -1,
            Action::kNone,
            Action::kShrinkTargetFont},
    Control{"Button4",
            Kind::kOptionButton,
            nullptr,
            {1, 57, 90, 20},
            Caption::kOption,
            nullptr,
            "Click to Set Auto Copy on Starting this Program",
            nullptr,
            3,
            Action::kToggleAutoExecute,
            Action::kNone,
            Action::kToggleAutoExecute},
    Control{"Button6",
            Kind::kOptionButton,
            nullptr,
            {92, 57, 81, 20},
            Caption::kOption,
            nullptr,
            "Click to Allow Auto Naming with Date and Time String",
            nullptr,
            6,
            Action::kToggleAutoName,
            Action::kNone,
            Action::kToggleAutoName},
    Control{"Button5",
            Kind::kOptionButton,
            nullptr,
            {175, 57, 90, 20},
            Caption::kOption,
            nullptr,
            "Click to Set Deletion after Copy Action",
            nullptr,
            4,
            Action::kToggleAutoDelete,
            Action::kNone,
            Action::kToggleAutoDelete},
    // The folder chooser's panel, below the collapsed window's lower edge. Its caption is
    // covered by its controls: nobody sees it, so no screen reader is told it.
    Control{
        "Panel1", Kind::kPanel, nullptr, {1, 80, 135, 195}, Caption::kText, "Panel1", "", "", 5},
    Control{"DriveComboBox1",
            Kind::kDriveSelector,
            "Panel1",
            {1, 1, 133, 19},
            Caption::kItems,
            nullptr,
            "",
            "Drive",
            1,
            Action::kChooseDrive,
            Action::kNone,
            Action::kNone,
            Action::kStepToDrive},
    Control{"Dir",
            Kind::kFolderList,
            "Panel1",
            {1, 24, 133, 153},
            Caption::kItems,
            nullptr,
            "",
            "Folders",
            0,
            Action::kNone,
            Action::kOpenFolderByDoubleClick,
            Action::kOpenFolderByEnter},
    // Sized to its text; this is where it starts. Tab reaches it after the chooser, and Enter
    // opens it as a click does.
    Control{"URLlabel",
            Kind::kLink,
            "Panel1",
            {3, 179, 137, 16},
            Caption::kText,
            kProjectPage,
            "Click to check for update",
            nullptr,
            2,
            Action::kOpenProjectPage,
            Action::kNone,
            Action::kOpenProjectPage},
    // The about text's panel; a double-click on its thin border collapses the window too.
    Control{"Panel2",
            Kind::kPanel,
            nullptr,
            {136, 80, 130, 195},
            Caption::kText,
            "",
            "",
            "",
            7,
            Action::kNone,
            Action::kCollapse},
    Control{"Memo1",
            Kind::kAboutText,
            "Panel2",
            {1, 1, 128, 193},
            Caption::kAboutText,
            nullptr,
            "Double click to close (or press Enter or Escape)",
            "About Tarnwick",
            0,
            Action::kNone,
            Action::kCollapse,
            Action::kCollapse,
            Action::kNone,
            Action::kCollapse},
};

inline constexpr int kControlCount = static_cast<int>(kControls.size());

// The row of the control named `name`; -1 when there is none.
constexpr int IndexOf(std::string_view name) {
  for (int i = 0; i < kControlCount; ++i) {
    if (name == kControls[static_cast<std::size_t>(i)].name) return i;
  }
  return -1;
}

// The control named `name`, which must be in the table.
constexpr const Control& Named(std::string_view name) {
  return kControls.at(static_cast<std::size_t>(IndexOf(name)));
}

// The place of `control` in the window's client area.
constexpr Place PlaceInWindow(const Control& control) {
  Place place = control.place;
  if (control.parent != nullptr) {
    const Place& panel = Named(control.parent).place;
    place.left += panel.left;
    place.top += panel.top;
  }
  return place;
}

// The window's outer top-left corner on the screen.
inline constexpr int kWindowLeft = 278;
inline constexpr int kWindowTop = 106;

// The frame and caption that the state's outer sizes include: 4 pixels each side, and a
// 19-pixel caption. A window whose system draws its own frame outside the client area takes
// its client size from the outer size by these.
inline constexpr Size kClassicFrame{8, 27};
constexpr Size ClassicClientSize(Size outer) {
  return {outer.width - kClassicFrame.width, outer.height - kClassicFrame.height};
}
constexpr Size ClassicOuterSize(Size client) {
  return {client.width + kClassicFrame.width, client.height + kClassicFrame.height};
}

// Font sizes: character heights in pixels.
inline constexpr int kWindowFontPixels = 11;  // "MS Sans Serif", 8 points
inline constexpr int kAboutFontPixels = 11;   // "Verdana"
inline constexpr int kLinkFontPixels = 13;    // "MS Sans Serif", underlined
inline constexpr const char* kWindowFontFamily = "MS Sans Serif";
inline constexpr const char* kAboutFontFamily = "Verdana";

// Rows of the directory list, each level of its chain one step further right.
inline constexpr int kDirItemHeight = 16;
inline constexpr int kDirIndentPerLevel = 6;

// Colours as 0xRRGGBB. Each text has a background of its own, so that no desktop colour scheme
// puts it on a colour it was not made for.
struct Colors {
  unsigned text;
  unsigned background;
};
// Red, deep enough to read on the yellow.
inline constexpr Colors kTargetColors{0xE00000, 0xFFFF00};
inline constexpr Colors kAboutColors{0x000080, 0xFFFFFF};  // navy on white
// Blue on the classic face of a panel.
inline constexpr Colors kLinkColors{0x0000FF, 0xF0F0F0};

// The about text, line by line.
inline constexpr std::array<const char*, 14> kAboutText = {
    "Tarnwick",
    "",
    "Copy or move a file,",
    "automatedly, plus:",
    "1) Rename to cur-",
    "rent date and time.",
    "2) No-Input action ",
    "for scheduled use.",
    "3) Save separate",
    "settings for folders.",
    "",
    "(c) 2026 Hollenby.",
    "Free to use; no",
    "warranty of any kind.",
};

// The box that shows how far a long copy has got.
inline constexpr const char* kCopyingText = "Copying...";
inline constexpr const char* kCancelText = "Cancel";

}  // namespace tarnwick::layout
