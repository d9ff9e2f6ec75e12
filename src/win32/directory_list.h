// The folder chooser's list as a Windows list box: the chain from the root down to the shown
// folder, then its subfolders, drawn with the shell's folder icons and indented by depth.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "view/folder_list.h"
#include "win32/control_placer.h"

namespace tarnwick {

class DirectoryList {
 public:
  // Makes the list box for the table's row `control` in `panel`, with the id `id`, in `font`.
  DirectoryList(ControlPlacer& placer, HWND panel, const layout::Control& control, int id,
                HFONT font);
  ~DirectoryList();
  DirectoryList(const DirectoryList&) = delete;
  DirectoryList& operator=(const DirectoryList&) = delete;

  HWND Control() const { return list_; }

  // Shows `list`, unless it shows the same already; the chooser folder's own row is selected.
  void Show(std::shared_ptr<const FolderList> list);

  // The full path of the item at `row`; empty outside the list.
  std::string FolderAt(int row) const;
  int SelectedRow() const;
  // The row under the mouse when the current message was sent; -1 below the last item.
  int RowUnderMouse() const;

  void Draw(const DRAWITEMSTRUCT& item) const;
  // Its rows' height at the window's new dots per inch.
  void Rescale() const;

 private:
  const ControlPlacer& placer_;
  HWND list_ = nullptr;
  HICON folder_icon_ = nullptr;
  HICON open_folder_icon_ = nullptr;
  std::shared_ptr<const FolderList> folder_list_ = std::make_shared<const FolderList>("");
};

}  // namespace tarnwick
