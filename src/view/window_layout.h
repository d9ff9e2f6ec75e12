// Where each control of the window stands, what it says when the mouse rests on it, and the
// about text: the same for every front-end. Places are in pixels relative to the control's
// parent (the window's client area, or the panel it sits in).
#pragma once

#include <array>

#include "state/main_window_state.h"

namespace tarnwick::layout {

struct Place {
  int left;
  int top;
  int width;
  int height;
};

struct Control {
  const char* name;
  Place place;
  const char* hint;  // empty: no tooltip
  // What a screen reader calls it where its own text does not name it; nullptr: its text.
  const char* accessible_name = nullptr;
};

struct Size {
  int width;
  int height;
  friend bool operator==(const Size&, const Size&) = default;
};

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

// The controls by their names, which tests and probes find them by, with what each one is.
// The copy button; its face is the source text, which describes it to a screen reader.
inline constexpr Control kButton1{"Button1", {32, 8, 233, 25}, "Click to copy and delete", "Copy"};
// "From": choose the source.
inline constexpr Control kButton2{"Button2", {1, 8, 28, 25}, "Click to Select File to Copy"};
// "To": show the folder chooser.
inline constexpr Control kButton3{"Button3", {1, 32, 28, 25}, "Click to Select Target Folder"};
// The target label: the target text; a double-click shrinks its font.
inline constexpr Control kLabel1{"Label1",
                                 {33, 35, kTargetLabelWidth, kTargetLabelHeight},
                                 "Click To Button to Select Target Folder"};
// The option buttons: Auto Execute, Auto Name, Auto Delete.
inline constexpr Control kButton4{
    "Button4", {1, 57, 90, 20}, "Click to Set Auto Copy on Starting this Program"};
inline constexpr Control kButton6{
    "Button6", {92, 57, 81, 20}, "Click to Allow Auto Naming with Date and Time String"};
inline constexpr Control kButton5{
    "Button5", {175, 57, 90, 20}, "Click to Set Deletion after Copy Action"};
// The folder chooser's panel, below the collapsed window's lower edge.
inline constexpr Control kPanel1{"Panel1", {1, 80, 135, 195}, ""};
// In Panel1: the drive selector, the directory list, and the link to the project page (sized
// to its text; this is where it starts).
inline constexpr Control kDriveComboBox1{"DriveComboBox1", {1, 1, 133, 19}, "", "Drive"};
inline constexpr Control kDir{"Dir", {1, 24, 133, 153}, "", "Folders"};
inline constexpr Control kURLlabel{"URLlabel", {3, 179, 137, 16}, "Click to check for update"};
// The about text's panel; a double-click on it or on the text collapses the window.
inline constexpr Control kPanel2{"Panel2", {136, 80, 130, 195}, ""};
// In Panel2, filling it: the about text.
inline constexpr Control kMemo1{
    "Memo1", {1, 1, 128, 193}, "Double click to close", "About Tarnwick"};

// The panel's own caption, covered by its controls.
inline constexpr const char* kPanel1Caption = "Panel1";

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

}  // namespace tarnwick::layout
