#include "win32/directory_list.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/utf16_windows.h"
#include "win32/icon_items.h"

namespace tarnwick {

DirectoryList::DirectoryList(ControlPlacer& placer, HWND panel, const layout::Control& panel_place,
                             int id, HFONT font)
    : placer_(placer) {
  folder_icon_ = ShellIcon(SIID_FOLDER, L"folder", FILE_ATTRIBUTE_DIRECTORY, 0);
  open_folder_icon_ =
      ShellIcon(SIID_FOLDEROPEN, L"folder", FILE_ATTRIBUTE_DIRECTORY, SHGFI_OPENICON);
  // A list shows no text of its own; screen readers take its name from it.
  list_ = placer.Make(L"LISTBOX", L"Folders",
                      WS_TABSTOP | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY |
                          LBS_NOINTEGRALHEIGHT,
                      WS_EX_CLIENTEDGE, layout::kDir, id, panel, &panel_place);
  ::SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  Rescale();
}

DirectoryList::~DirectoryList() {
  for (HICON icon : {folder_icon_, open_folder_icon_}) {
    if (icon != nullptr) ::DestroyIcon(icon);
  }
}

void DirectoryList::Rescale() const {
  ::SendMessageW(list_, LB_SETITEMHEIGHT, 0, placer_.Scaled(layout::kDirItemHeight));
}

void DirectoryList::Show(const std::string& folder) {
  if (folder == shown_folder_) return;
  shown_folder_ = folder;
  folder_list_ = FolderList(folder);
  ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(list_, LB_RESETCONTENT, 0, 0);
  ::SendMessageW(list_, LB_INITSTORAGE, folder_list_.Size(), folder_list_.Size() * 32);
  for (std::size_t row = 0; row < folder_list_.Size(); ++row) {
    // The names are there for screen readers; the list draws from the folder list itself.
    ::SendMessageW(list_, LB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(Utf16FromUtf8(folder_list_.NameAt(row)).c_str()));
  }
  const int own_item = static_cast<int>(folder_list_.ChainLength()) - 1;
  if (own_item >= 0) {
    ::SendMessageW(list_, LB_SETCURSEL, own_item, 0);
    RECT list{};
    ::GetClientRect(list_, &list);
    const auto rows =
        static_cast<std::size_t>(list.bottom / placer_.Scaled(layout::kDirItemHeight));
    ::SendMessageW(list_, LB_SETTOPINDEX, FirstRowInView(static_cast<std::size_t>(own_item), rows),
                   0);
  }
  ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list_, nullptr, TRUE);
}

std::string DirectoryList::FolderAt(int row) const {
  return row < 0 ? std::string() : folder_list_.PathAt(static_cast<std::size_t>(row));
}

int DirectoryList::SelectedRow() const {
  return static_cast<int>(::SendMessageW(list_, LB_GETCURSEL, 0, 0));
}

int DirectoryList::RowUnderMouse() const {
  const DWORD position = ::GetMessagePos();
  POINT point{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  ::ScreenToClient(list_, &point);
  const LRESULT hit = ::SendMessageW(list_, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
  return HIWORD(hit) == 0 ? LOWORD(hit) : -1;
}

void DirectoryList::Draw(const DRAWITEMSTRUCT& item) const {
  const auto row = static_cast<std::size_t>(item.itemID);
  HICON icon = folder_list_.OnChain(row) ? open_folder_icon_ : folder_icon_;
  DrawIconItem(
      item, folder_list_.IsFolderAt(row) ? icon : nullptr, Utf16FromUtf8(folder_list_.NameAt(row)),
      placer_.Scaled(layout::kDirIndentPerLevel * static_cast<int>(folder_list_.DepthAt(row))),
      placer_.Dpi());
}

}  // namespace tarnwick
