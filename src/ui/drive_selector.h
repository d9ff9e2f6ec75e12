// The drive selector: the volumes a person would copy to, each remembering the last folder
// visited on it during this run.
#pragma once

#include <QComboBox>
#include <QString>
#include <vector>

#include "platform/volumes.h"

namespace tarnwick {

class DriveSelector : public QComboBox {
  Q_OBJECT

 public:
  // Lists the machine's user volumes.
  explicit DriveSelector(QWidget* parent = nullptr);
  // Lists the given volumes instead (tests).
  DriveSelector(const std::vector<MountedVolume>& volumes, QWidget* parent);

  // The chooser now shows `folder`: remember it for its volume and select that volume,
  // without emitting VolumeChosen.
  void NoteFolder(const QString& folder);

 signals:
  // The user picked a volume; `folder` is the last folder visited on it, or its mount point.
  void VolumeChosen(const QString& folder);

 private:
  // `labels` has one entry per volume, empty where the volume has no name of its own.
  void List(const std::vector<MountedVolume>& volumes, const std::vector<QString>& labels);
  void Choose(int index);

  std::vector<MountedVolume> volumes_;
  std::vector<QString> last_folders_;  // per entry, in the order of volumes_
};

}  // namespace tarnwick
