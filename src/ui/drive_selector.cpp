#include "ui/drive_selector.h"

#include <QFile>
#include <QSignalBlocker>

namespace tarnwick {

namespace {
QString FromPath(const std::string& path) { return QFile::decodeName(path.c_str()); }
}  // namespace

QString DriveItemText(const Drive& drive) {
  const QString root = FromPath(drive.root);
  // A label says which stick or disc it is, where the mount point may be a bare number.
  const QString label = QString::fromStdString(drive.label);
  return label.isEmpty() || label == root ? root : QString("%1 [%2]").arg(root, label);
}

DriveSelector::DriveSelector(std::vector<Drive> drives, QWidget* parent)
    : QComboBox(parent), folders_(std::move(drives)) {
  for (const Drive& drive : folders_.Drives()) addItem(DriveItemText(drive));
  connect(this, &QComboBox::activated, this,
          [this](int index) { emit DriveChosen(FromPath(folders_.FolderFor(index))); });
}

void DriveSelector::NoteFolder(const QString& folder) {
  const int index = folders_.NoteFolder(QFile::encodeName(folder).toStdString());
  if (index < 0) return;
  const QSignalBlocker quiet(this);
  setCurrentIndex(index);
}

}  // namespace tarnwick
