// The drive selector as a Windows drop-down list: the view's drives, drawn with the shell's
// icons, reporting which one the user picks and how.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "view/window_view.h"
#include "win32/control_placer.h"

namespace tarnwick {

class DriveSelector {
 public:
  // Makes the drop-down for the table's row `control` in `panel`, with the id `id`, in `font`.
  DriveSelector(ControlPlacer& placer, HWND panel, const layout::Control& control, int id,
                HFONT font);
  ~DriveSelector();
  DriveSelector(const DriveSelector&) = delete;
  DriveSelector& operator=(const DriveSelector&) = delete;

  HWND Control() const { return box_; }

  // Lists `drives`, with the drive at `selected` showing.
  void Show(const std::vector<DriveItem>& drives, int selected);

  struct Choice {
    int drive = -1;  // -1: the notification chose nothing
    bool stepped = false;
  };
  // What a notification `code` of the drop-down chose: a drive picked from the open list, or
  // stepped to with the keys while it is closed.
  Choice Chosen(UINT code) const;

  void Draw(const DRAWITEMSTRUCT& item);
  // The height of its closed field (item -1) or of an item of its list: asked while the
  // drop-down is being made, before there is a DriveSelector to ask.
  static int ItemHeight(UINT item, const ControlPlacer& placer);
  void Rescale() const;

 private:
  const ControlPlacer& placer_;
  std::vector<DriveItem> drives_;
  HWND box_ = nullptr;
  std::map<UINT, HICON> icons_;  // by drive type
};

}  // namespace tarnwick
