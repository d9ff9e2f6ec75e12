#include "win32/drive_selector.h"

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

DriveSelector::DriveSelector(ControlPlacer& placer, HWND panel, const layout::Control& panel_place,
                             int id, HFONT font, std::vector<Drive> drives)
    : placer_(placer), folders_(std::move(drives)) {
  box_ =
      placer.Make(L"COMBOBOX", L"",
                  WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                  0, layout::kDriveComboBox1, id, panel, &panel_place,
                  kListRows * layout::kDirItemHeight);  // with its list open
  // The font first: setting it measures the field anew.
  ::SendMessageW(box_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  Rescale();
  for (const Drive& drive : folders_.Drives()) {
    ::SendMessageW(box_, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(Utf16FromUtf8(DriveItemText(drive)).c_str()));
  }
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

std::string DriveSelector::ChosenFolder(UINT code, const std::string& chooser_folder) const {
  const int index = static_cast<int>(::SendMessageW(box_, CB_GETCURSEL, 0, 0));
  const bool dropped = ::SendMessageW(box_, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
  // Chosen from the open list, or stepped to with the keys while it is closed.
  if (code != CBN_SELENDOK && (code != CBN_SELCHANGE || dropped)) return {};
  const int shown = DriveIndexOf(chooser_folder, folders_.Drives());
  if (code != CBN_SELENDOK && index == shown) return {};
  return folders_.FolderFor(index);
}

void DriveSelector::NoteFolder(const std::string& folder) {
  const int drive = folders_.NoteFolder(folder);
  if (drive >= 0) ::SendMessageW(box_, CB_SETCURSEL, drive, 0);
}

void DriveSelector::Select(const std::string& folder) const {
  const int shown = DriveIndexOf(folder, folders_.Drives());
  if (shown >= 0) ::SendMessageW(box_, CB_SETCURSEL, shown, 0);
}

void DriveSelector::Draw(const DRAWITEMSTRUCT& item) {
  if (item.itemID >= folders_.Drives().size()) return;
  const Drive& drive = folders_.Drives()[item.itemID];
  const std::wstring root = Utf16FromUtf8(drive.root);
  const UINT type = ::GetDriveTypeW(root.c_str());
  auto [known, added] = icons_.try_emplace(type, nullptr);
  if (added) known->second = ShellIcon(DriveIconId(type), root, 0, 0);
  DrawIconItem(item, known->second, Utf16FromUtf8(DriveItemText(drive)), 0, placer_.Dpi());
}

}  // namespace tarnwick
