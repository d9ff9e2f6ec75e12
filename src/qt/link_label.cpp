/*
 * Gives a focusable label a visible keyboard focus and presents it to Qt's accessibility layer as
 * a link. The first label built installs a factory that answers for this class alone, and the
 * press action of the object it makes emits Opened, which the label's owner must connect.
 */
#include "qt/link_label.h"

#include <QAccessibleWidget>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace tarnwick {

namespace {

class LinkAccessible : public QAccessibleWidget {
 public:
  explicit LinkAccessible(LinkLabel* link)
      : QAccessibleWidget(link, QAccessible::Link), link_(link) {}

  QString text(QAccessible::Text t) const override {
    // An accessible name set on the label wins; otherwise the visible text serves as the link's
    // name.
    if (t == QAccessible::Name && link_->accessibleName().isEmpty()) return link_->text();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override {
    return QStringList(pressAction()) << QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == pressAction()) {
      emit link_->Opened();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  LinkLabel* link_;
};

QAccessibleInterface* LinkAccessibleFor(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(LinkLabel::staticMetaObject.className())) return nullptr;
  return new LinkAccessible(static_cast<LinkLabel*>(object));
}

}  // namespace

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  // A function-local static installs the factory once, however many labels are built.
  static const bool told_as_link = (QAccessible::installFactory(LinkAccessibleFor), true);
  (void)told_as_link;
}

void LinkLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus()) return;
  // The keyboard's place, as a button shows it.
  QStylePainter painter(this);
  QStyleOptionFocusRect focus;
  focus.initFrom(this);
  focus.backgroundColor = palette().color(QPalette::Window);
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

}  // namespace tarnwick
