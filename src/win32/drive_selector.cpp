/*
 * Fills an owner-drawn combo box with the view's drives and turns its notifications into a choice.
 * Show keeps a copy of the drives and Draw indexes that copy by item number, so the box's items
 * and drives_ have to stay in the same order. An icon is fetched when its drive type is first
 * drawn, shared by later drives of that type and destroyed with the selector.
 */
#include "win32/drive_selector.h"

#include "platform/path_text.h"
#include "platform/utf16_windows.h"
#include "win32/icon_items.h"

namespace tarnwick {

namespace {

// The drop-down's own field, which with its frame makes the control's 19 pixels.
constexpr int kFieldHeight = 13;
constexpr int kListRows = 8;

SHSTOCKICONID DriveIconId(UINT drive_type) {
  switch (drive_type) {
    case DRIVE_REMOVABLE:
      return SIID_DRIVEREMOVE;
    case DRIVE_REMOTE:
      return SIID_DRIVENET;
    case DRIVE_CDROM:
      return SIID_DRIVECD;
    case DRIVE_RAMDISK:
      return SIID_DRIVERAM;
    default:
      return SIID_DRIVEFIXED;
  }
}

}  // namespace

DriveSelector::DriveSelector(ControlPlacer& placer, HWND panel, const layout::Control& control,
                             int id, HFONT font)
    : placer_(placer) {
  box_ =
      placer.Make(L"COMBOBOX", L"",
                  WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                  0, control, id, panel, kListRows * layout::kDirItemHeight);  // its list open
  // The font first: setting it measures the field anew.
  ::SendMessageW(box_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  Rescale();
}

DriveSelector::~DriveSelector() {
  for (const auto& [type, icon] : icons_) {
    if (icon != nullptr) ::DestroyIcon(icon);
  }
}

void DriveSelector::Rescale() const {
  ::SendMessageW(box_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), placer_.Scaled(kFieldHeight));
  ::SendMessageW(box_, CB_SETITEMHEIGHT, 0, placer_.Scaled(layout::kDirItemHeight));
}

int DriveSelector::ItemHeight(UINT item, const ControlPlacer& placer) {
  return placer.Scaled(item == static_cast<UINT>(-1) ? kFieldHeight : layout::kDirItemHeight);
}

void DriveSelector::Show(const std::vector<DriveItem>& drives, int selected) {
  // An unchanged list is left alone: a reset would drop the selection and, in an open list, the
  // user's place.
  if (drives != drives_) {
    drives_ = drives;
    ::SendMessageW(box_, CB_RESETCONTENT, 0, 0);
    for (const DriveItem& drive : drives_) {
      ::SendMessageW(box_, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Utf16FromUtf8(drive.text).c_str()));
    }
  }
  // Not while the user has the list open: it shows what they are choosing.
  if (::SendMessageW(box_, CB_GETDROPPEDSTATE, 0, 0) == FALSE) {
    ::SendMessageW(box_, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  }
}

DriveSelector::Choice DriveSelector::Chosen(UINT code) const {
  const int index = static_cast<int>(::SendMessageW(box_, CB_GETCURSEL, 0, 0));
  const bool dropped = ::SendMessageW(box_, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
  // Moving through the open list reports selection changes too. Those fall through to the default
  // choice of -1, so nothing is opened before the pick is accepted.
  if (code == CBN_SELENDOK) return {index, false};
  if (code == CBN_SELCHANGE && !dropped) return {index, true};
  return {};
}

void DriveSelector::Draw(const DRAWITEMSTRUCT& item) {
  // itemID is unsigned, so the -1 of an empty field is larger than any size and is turned away
  // here too.
  if (item.itemID >= drives_.size()) return;
  const DriveItem& drive = drives_[item.itemID];
  const std::wstring root = Utf16FromUtf8(WithTrailingSeparator(drive.root));
  const UINT type = ::GetDriveTypeW(root.c_str());
  // The first drive of a type lends its root to the lookup. The result is kept even when null, so
  // a type is asked for once.
  auto [known, added] = icons_.try_emplace(type, nullptr);
  if (added) known->second = ShellIcon(DriveIconId(type), root, 0, 0);
  DrawIconItem(item, known->second, Utf16FromUtf8(drive.text), 0, placer_.Dpi());
}

}  // namespace tarnwick
