#include "qt/option_button.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace tarnwick {

namespace {

// Qt's own switch, a checkable push button, reaches screen readers as a check box with the
// Toggle action; its checked state would also be drawn as a pressed-in button, which the option
// buttons must not look like. So the state is told here, the way Qt tells a switch's.
class OptionButtonAccessible : public QAccessibleWidget {
 public:
  explicit OptionButtonAccessible(OptionButton* button)
      : QAccessibleWidget(button, QAccessible::CheckBox), button_(button) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = button_->OptionOn();
    state.pressed = button_->isDown();
    return state;
  }

  QStringList actionNames() const override {
    QStringList names;
    if (button_->isEnabled()) names << toggleAction();
    return names << QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == toggleAction()) {
      if (button_->isEnabled()) button_->click();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  OptionButton* button_;
};

QAccessibleInterface* OptionButtonAccessibleFor(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(OptionButton::staticMetaObject.className())) return nullptr;
  return new OptionButtonAccessible(static_cast<OptionButton*>(object));
}

}  // namespace

OptionButton::OptionButton(QWidget* parent) : QPushButton(parent) {
  static const bool told_as_switches =
      (QAccessible::installFactory(OptionButtonAccessibleFor), true);
  (void)told_as_switches;
}

void OptionButton::Show(const OptionButtonView& view, const QString& face) {
  if (text() != face) setText(face);
  setEnabled(view.enabled);
  // Qt announces a name as changed whenever it is set, and a screen reader repeats it.
  const QString name = QString::fromStdString(view.name);
  if (accessibleName() != name) setAccessibleName(name);
  const QString description = QString::fromStdString(view.description);
  if (accessibleDescription() != description) setAccessibleDescription(description);
  if (view.checked == option_on_) return;
  option_on_ = view.checked;
  QAccessible::State changed;
  changed.checked = true;
  QAccessibleStateChangeEvent event(this, changed);
  QAccessible::updateAccessibility(&event);
}

}  // namespace tarnwick
