#include "qt/announcer.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QTimer>

namespace tarnwick {

namespace {

constexpr int kUnactivatedDelayMs = 1000;

class AnnouncerAccessible : public QAccessibleWidget {
 public:
  explicit AnnouncerAccessible(Announcer* announcer)
      : QAccessibleWidget(announcer, QAccessible::Notification), announcer_(announcer) {}

  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? announcer_->Text() : QString();
  }

 private:
  Announcer* announcer_;
};

QAccessibleInterface* AnnouncerAccessibleFor(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(Announcer::staticMetaObject.className())) return nullptr;
  return new AnnouncerAccessible(static_cast<Announcer*>(object));
}

}  // namespace

Announcer::Announcer(QWidget* window) : QWidget(window) {
  static const bool told_as_notification =
      (QAccessible::installFactory(AnnouncerAccessibleFor), true);
  (void)told_as_notification;
  setObjectName("Announcer");
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, 0, 0);
  hide();
  window->installEventFilter(this);
}

void Announcer::Announce(const QString& text) {
  text_ = text;
  if (text_.isEmpty()) {
    hide();
    return;
  }
  waiting_ = true;
  if (window()->isVisible()) TellNow();
}

bool Announcer::eventFilter(QObject* watched, QEvent* event) {
  // The start-up copy's outcome waits for the window: told after the window and its focus, which
  // a screen reader speaks first when the window comes up; without a window manager to activate
  // it, a little after it shows.
  if (waiting_ && (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)) {
    QTimer::singleShot(event->type() == QEvent::Show ? kUnactivatedDelayMs : 0, this, [this] {
      if (waiting_) TellNow();
    });
  }
  return QWidget::eventFilter(watched, event);
}

void Announcer::TellNow() {
  waiting_ = false;
  // Coming into view is what a screen reader takes for a new notification.
  hide();
  show();
}

}  // namespace tarnwick
