#include "ui/drive_selector.h"

namespace tarnwick {

DriveSelector::DriveSelector(QWidget* parent) : QComboBox(parent) {}

DriveSelector::DriveSelector(const std::vector<MountedVolume>&, QWidget* parent)
    : QComboBox(parent) {}

void DriveSelector::NoteFolder(const QString&) {}

}  // namespace tarnwick
