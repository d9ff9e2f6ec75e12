#include "qt/drive_selector.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QFile>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>

namespace tarnwick {

namespace {

QString FromPath(const std::string& path) { return QFile::decodeName(path.c_str()); }

// On Linux Qt names a drop-down list after its current item and leaves its purpose to a label
// beside it. The selector has no room for a label, so it tells screen readers its own name,
// with the drive it shows as its value, and as its text: Qt's bridge to AT-SPI passes a value
// on only as a number, and a screen reader reads a drop-down's text as its value.
class DriveSelectorAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit DriveSelectorAccessible(QComboBox* box)
      : QAccessibleWidget(box, QAccessible::ComboBox), box_(box) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Value ? box_->currentText() : QAccessibleWidget::text(t);
  }

  // The text: the drive shown, read-only, with no selection and the caret at its start.
  QString text(int start, int end) const override {
    const QString shown = box_->currentText();
    start = std::clamp(start, 0, static_cast<int>(shown.size()));
    end = end < 0 ? static_cast<int>(shown.size()) : std::clamp(end, start, int(shown.size()));
    return shown.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(box_->currentText().size()); }
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}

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
