// The drive selector as a Windows drop-down list: the drives with the shell's icons, each
// remembering the last folder the chooser showed on it.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "chooser/drive_folders.h"
#include "win32/control_placer.h"

namespace tarnwick {

class DriveSelector {
 public:
  // Makes the drop-down in `panel`, with the id `id`, in `font`.
  DriveSelector(ControlPlacer& placer, HWND panel, const layout::Control& panel_place, int id,
                HFONT font, std::vector<Drive> drives);
  ~DriveSelector();
  DriveSelector(const DriveSelector&) = delete;
  DriveSelector& operator=(const DriveSelector&) = delete;

  HWND Control() const { return box_; }

  // For a notification `code` of the drop-down: the folder to move the chooser to when the user
  // chose a drive other than the one of `chooser_folder`, from the open list or with the keys
  // while it is closed; empty otherwise.
  std::string ChosenFolder(UINT code, const std::string& chooser_folder) const;

  // The chooser shows `folder`: remembered for its drive, which is selected.
  void NoteFolder(const std::string& folder);
  // Selects the drive that holds `folder`, as after a drive that could not be opened.
  void Select(const std::string& folder) const;

  void Draw(const DRAWITEMSTRUCT& item);
  // The height of its closed field (item -1) or of an item of its list: asked while the
  // drop-down is being made, before there is a DriveSelector to ask.
  static int ItemHeight(UINT item, const ControlPlacer& placer);
  void Rescale() const;

 private:
  const ControlPlacer& placer_;
  DriveFolders folders_;
  HWND box_ = nullptr;
  std::map<UINT, HICON> icons_;  // by drive type
};

}  // namespace tarnwick
