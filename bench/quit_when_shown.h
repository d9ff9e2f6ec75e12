// Ends the event loop once a window has been put on the screen: the start-up benchmarks time a
// whole process from exec to a shown window, so the program has to leave by itself.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace tarnwick::bench {

// Watches the native window of a shown widget; at its first expose event it queues the exit
// behind the paint that expose starts. Exit rather than quit: quit would close the window, and
// the real window saves its settings when it closes, which is not start-up.
class QuitWhenExposed final : public QObject {
 public:
  explicit QuitWhenExposed(QWidget& shown_widget) {
    QWindow* window = shown_widget.windowHandle();
    if (window == nullptr || window->isExposed()) {
      QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
      return;
    }
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    }
    return false;
  }
};

}  // namespace tarnwick::bench
