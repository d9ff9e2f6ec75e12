#include "qt/drive_selector.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QFile>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace tarnwick {

namespace {

QString FromPath(const std::string& path) { return QFile::decodeName(path.c_str()); }

// On Linux Qt names a drop-down list after its current item and leaves its purpose to a label
// beside it. The selector has no room for a label, so it tells screen readers its own name,
// with the drive it shows as its value.
class DriveSelectorAccessible : public QAccessibleWidget {
 public:
  explicit DriveSelectorAccessible(QComboBox* box)
      : QAccessibleWidget(box, QAccessible::ComboBox), box_(box) {}

  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Value ? box_->currentText() : QAccessibleWidget::text(t);
  }

  // The list of drives, as the drop-down shows it.
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(box_->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == box_->view() ? 0 : -1;
  }

  QStringList actionNames() const override {
    return QAccessibleWidget::actionNames() << showMenuAction() << pressAction();
  }
  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) {
      box_->showPopup();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  QComboBox* box_;
};

QAccessibleInterface* DriveSelectorAccessibleFor(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(DriveSelector::staticMetaObject.className())) return nullptr;
  return new DriveSelectorAccessible(static_cast<QComboBox*>(object));
}

}  // namespace

DriveSelector::DriveSelector(QWidget* parent) : QComboBox(parent) {
  static const bool named_for_screen_readers =
      (QAccessible::installFactory(DriveSelectorAccessibleFor), true);
  (void)named_for_screen_readers;
  connect(this, &QComboBox::activated, this,
          [this](int index) { emit DriveChosen(index, stepping_); });
}

void DriveSelector::Show(const std::vector<DriveItem>& drives, int selected) {
  const QSignalBlocker quiet(this);
  if (drives != drives_) {
    drives_ = drives;
    clear();
    for (const DriveItem& drive : drives_) addItem(FromPath(drive.text));
  }
  if (selected >= 0 && selected != currentIndex()) setCurrentIndex(selected);
}

void DriveSelector::keyPressEvent(QKeyEvent* event) {
  stepping_ = true;
  QComboBox::keyPressEvent(event);
  stepping_ = false;
}

void DriveSelector::wheelEvent(QWheelEvent* event) {
  stepping_ = true;
  QComboBox::wheelEvent(event);
  stepping_ = false;
}

}  // namespace tarnwick
