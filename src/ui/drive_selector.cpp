#include "ui/drive_selector.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSignalBlocker>
#include <QStorageInfo>

#include "platform/path_text.h"

namespace tarnwick {
namespace {

QString FromPath(const std::string& path) { return QFile::decodeName(path.c_str()); }

}  // namespace

DriveSelector::DriveSelector(QWidget* parent) : QComboBox(parent) {
  std::vector<MountedVolume> mounted;
  QHash<QString, QString> labels_by_root;
  for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
    if (!storage.isValid()) continue;
    mounted.push_back({.root_path = QFile::encodeName(storage.rootPath()).toStdString(),
                       .device = storage.device().toStdString(),
                       .file_system_type = storage.fileSystemType().toStdString()});
    labels_by_root.insert(storage.rootPath(), storage.name());
  }
  const std::vector<MountedVolume> volumes = UserVolumes(mounted);
  std::vector<QString> labels;
  for (const MountedVolume& volume : volumes) {
    labels.push_back(labels_by_root.value(FromPath(volume.root_path)));
  }
  List(volumes, labels);
}

DriveSelector::DriveSelector(const std::vector<MountedVolume>& volumes, QWidget* parent)
    : QComboBox(parent) {
  List(volumes, std::vector<QString>(volumes.size()));
}

void DriveSelector::List(const std::vector<MountedVolume>& volumes,
                         const std::vector<QString>& labels) {
  volumes_ = volumes;
  for (MountedVolume& volume : volumes_) {
    // So that NoteFolder finds a volume given as "/media/usb/" under the "/media/usb" it reports.
    volume.root_path = std::string(WithoutTrailingSeparators(volume.root_path));
  }
  for (std::size_t i = 0; i < volumes_.size(); ++i) {
    const QString root = FromPath(volumes_[i].root_path);
    // A label says which stick or disc it is, where the mount point may be a bare number.
    const bool has_label = !labels[i].isEmpty() && labels[i] != root;
    addItem(has_label ? QString("%1 [%2]").arg(root, labels[i]) : root);
    last_folders_.push_back(root);
  }
  connect(this, &QComboBox::activated, this, &DriveSelector::Choose);
}

void DriveSelector::NoteFolder(const QString& folder) {
  const std::string root = VolumeRootOf(QFile::encodeName(folder).toStdString(), volumes_);
  for (std::size_t i = 0; i < volumes_.size(); ++i) {
    if (volumes_[i].root_path != root) continue;
    last_folders_[i] = folder;
    const QSignalBlocker quiet(this);
    setCurrentIndex(static_cast<int>(i));
    return;
  }
}

void DriveSelector::Choose(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= last_folders_.size()) return;
  const QString& last = last_folders_[index];
  // A folder removed since the last visit would make the volume unreachable; start over at
  // its mount point instead.
  emit VolumeChosen(QFileInfo(last).isDir() ? last : FromPath(volumes_[index].root_path));
}

}  // namespace tarnwick
