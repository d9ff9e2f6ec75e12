// The drive selector: the drives a person would copy to, each remembering the last folder
// visited on it during this run.
#pragma once

#include <QComboBox>
#include <QString>
#include <vector>

#include "chooser/drive_folders.h"
#include "platform/drives.h"

namespace tarnwick {

class DriveSelector : public QComboBox {
  Q_OBJECT

 public:
  DriveSelector(std::vector<Drive> drives, QWidget* parent);

  // The chooser now shows `folder`: remember it for its drive and select that drive, without
  // emitting DriveChosen.
  void NoteFolder(const QString& folder);

 signals:
  // The user picked a drive; `folder` is the last folder visited on it, or its root.
  void DriveChosen(const QString& folder);

 private:
  DriveFolders folders_;
};

}  // namespace tarnwick
