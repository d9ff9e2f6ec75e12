// Where each control of the window stands, what it says when the mouse rests on it, and the
// about text: the same for every front-end. Places are in pixels relative to the control's
// parent (the window's client area, or the panel it sits in).
#pragma once

#include <array>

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
};

// The window's outer top-left corner on the screen.
inline constexpr int kWindowLeft = 278;
inline constexpr int kWindowTop = 106;
// The client area as built, before start-up sets the outer size.
inline constexpr int kAsBuiltClientWidth = 267;
inline constexpr int kAsBuiltClientHeight = 275;

inline constexpr Control kButton1{"Button1", {32, 8, 233, 25}, "Click to copy and delete"};
inline constexpr Control kButton2{"Button2", {1, 8, 28, 25}, "Click to Select File to Copy"};
inline constexpr Control kButton3{"Button3", {1, 32, 28, 25}, "Click to Select Target Folder"};
inline constexpr Control kLabel1{
    "Label1", {33, 35, 230, 20}, "Click To Button to Select Target Folder"};
inline constexpr Control kButton4{
    "Button4", {1, 57, 90, 20}, "Click to Set Auto Copy on Starting this Program"};
inline constexpr Control kButton6{
    "Button6", {92, 57, 81, 20}, "Click to Allow Auto Naming with Date and Time String"};
inline constexpr Control kButton5{
    "Button5", {175, 57, 90, 20}, "Click to Set Deletion after Copy Action"};
inline constexpr Control kPanel1{"Panel1", {1, 80, 135, 195}, ""};
// In Panel1:
inline constexpr Control kDriveComboBox1{"DriveComboBox1", {1, 1, 133, 19}, ""};
inline constexpr Control kDir{"Dir", {1, 24, 133, 153}, ""};
// Sized to its text; this is where it starts.
inline constexpr Control kURLlabel{"URLlabel", {3, 179, 137, 16}, "Click to check for update"};
inline constexpr Control kPanel2{"Panel2", {136, 80, 130, 195}, ""};
// In Panel2, filling it:
inline constexpr Control kMemo1{"Memo1", {1, 1, 128, 193}, "Double click to close"};

// The panel's own caption, covered by its controls.
inline constexpr const char* kPanel1Caption = "Panel1";

// Font sizes: character heights in pixels.
inline constexpr int kWindowFontPixels = 11;  // "MS Sans Serif", 8 points
inline constexpr int kAboutFontPixels = 11;   // "Verdana"
inline constexpr int kLinkFontPixels = 13;    // "MS Sans Serif", underlined
inline constexpr const char* kWindowFontFamily = "MS Sans Serif";
inline constexpr const char* kAboutFontFamily = "Verdana";

// Rows of the directory list.
inline constexpr int kDirItemHeight = 16;

// Colours as 0xRRGGBB. Each text has a background of its own, so that no desktop colour scheme
// puts it on a colour it was not made for.
inline constexpr unsigned kTargetTextColor = 0xE00000;  // red, deep enough to read on the yellow
inline constexpr unsigned kTargetBackground = 0xFFFF00;
inline constexpr unsigned kAboutTextColor = 0x000080;  // navy
inline constexpr unsigned kAboutBackground = 0xFFFFFF;
inline constexpr unsigned kLinkColor = 0x0000FF;
inline constexpr unsigned kLinkBackground = 0xF0F0F0;  // the classic face of a panel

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
