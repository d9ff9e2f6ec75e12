/*
 * Shows a list of folders in a list box that its owner draws. Show fills the box with one string
 * for each folder in order, so a row number means the same in the control and in the folder list.
 * Draw and FolderAt rely on that, and the row from SelectedRow or RowUnderMouse can go straight to
 * FolderAt. Rescale has to be called again when the placer's dots per inch change.
 */
#include "win32/directory_list.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/utf16_windows.h"
#include "win32/icon_items.h"

namespace tarnwick {

DirectoryList::DirectoryList(ControlPlacer& placer, HWND panel, const layout::Control& control,
                             int id, HFONT font)
    : placer_(placer) {
  folder_icon_ = ShellIcon(SIID_FOLDER, L"folder", FILE_ATTRIBUTE_DIRECTORY, 0);
  open_folder_icon_ =
      ShellIcon(SIID_FOLDEROPEN, L"folder", FILE_ATTRIBUTE_DIRECTORY, SHGFI_OPENICON);
  // A list shows no text of its own; screen readers take its name from it.
  list_ = placer.Make(L"LISTBOX", Utf16FromUtf8(control.accessible_name),
                      WS_TABSTOP | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY |
                          LBS_NOINTEGRALHEIGHT,
                      WS_EX_CLIENTEDGE, control, id, panel);
  ::SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  Rescale();
}

DirectoryList::~DirectoryList() {
  // The icons belong to this object; one that could not be loaded is null.
  for (HICON icon : {folder_icon_, open_folder_icon_}) {
    if (icon != nullptr) ::DestroyIcon(icon);
  }
}

void DirectoryList::Rescale() const {
  ::SendMessageW(list_, LB_SETITEMHEIGHT, 0, placer_.Scaled(layout::kDirItemHeight));
}

void DirectoryList::Show(std::shared_ptr<const FolderList> list) {
  // A list with the same content changes nothing, so the user's selection and scroll position
  // survive a refresh. A null list never replaces the one shown.
  if (list == nullptr || folder_list_->SameAs(*list)) return;
  folder_list_ = std::move(list);
  const FolderList& folder_list = *folder_list_;
  ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(list_, LB_RESETCONTENT, 0, 0);
  ::SendMessageW(list_, LB_INITSTORAGE, folder_list.Size(), folder_list.Size() * 32);
  for (std::size_t row = 0; row < folder_list.Size(); ++row) {
    // The names are there for screen readers; the list draws from the folder list itself.
    ::SendMessageW(list_, LB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(Utf16FromUtf8(folder_list.NameAt(row)).c_str()));
  }
  // The last folder of the chain is the one selected: a chain of 4 selects row 3, and an empty
  // chain gives -1 and selects nothing.
  const int own_item = static_cast<int>(folder_list.ChainLength()) - 1;
  if (own_item >= 0) {
    ::SendMessageW(list_, LB_SETCURSEL, own_item, 0);
    RECT list{};
    ::GetClientRect(list_, &list);
    // Whole rows only: a list 210 high with rows of 20 counts 10.
    const auto rows =
        static_cast<std::size_t>(list.bottom / placer_.Scaled(layout::kDirItemHeight));
    ::SendMessageW(list_, LB_SETTOPINDEX, FirstRowInView(static_cast<std::size_t>(own_item), rows),
                   0);
  }
  ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list_, nullptr, TRUE);
}

std::string DirectoryList::FolderAt(int row) const {
  // Both row finders answer -1 for no row, which becomes an empty path here.
  return row < 0 ? std::string() : folder_list_->PathAt(static_cast<std::size_t>(row));
}

int DirectoryList::SelectedRow() const {
  return static_cast<int>(::SendMessageW(list_, LB_GETCURSEL, 0, 0));
}

int DirectoryList::RowUnderMouse() const {
  // Where the mouse was for the message being handled, not where it has moved since. The
  // coordinates are signed, as a screen left of the main one has negative ones.
  const DWORD position = ::GetMessagePos();
  POINT point{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  ::ScreenToClient(list_, &point);
  const LRESULT hit = ::SendMessageW(list_, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
  // For a point outside the list the low word still gives the nearest row, so the high word has to
  // be checked first.
  return HIWORD(hit) == 0 ? LOWORD(hit) : -1;
}

void DirectoryList::Draw(const DRAWITEMSTRUCT& item) const {
  const auto row = static_cast<std::size_t>(item.itemID);
  // A folder that is neither open nor closed is drawn without an icon. The indent is multiplied by
  // the depth before scaling, so it is rounded once, however deep the row.
  const FolderIcon icon = folder_list_->IconAt(row);
  DrawIconItem(
      item,
      icon == FolderIcon::kOpen     ? open_folder_icon_
      : icon == FolderIcon::kClosed ? folder_icon_
                                    : nullptr,
      Utf16FromUtf8(folder_list_->NameAt(row)),
      placer_.Scaled(layout::kDirIndentPerLevel * static_cast<int>(folder_list_->DepthAt(row))),
      placer_.Dpi());
}

}  // namespace tarnwick
