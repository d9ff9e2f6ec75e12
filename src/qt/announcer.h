// What the window tells a screen reader unasked (a copy's outcome). Qt 6.4 has no announcement
// of its own for AT-SPI, and a screen reader speaks a notification when it comes into view: the
// announcer is a notification of no size that shows again with each text.
#pragma once

#include <QString>
#include <QWidget>

namespace tarnwick {

class Announcer : public QWidget {
  Q_OBJECT

 public:
  explicit Announcer(QWidget* window);

  // Tells `text` now if the window is in view, else as soon as it is active.
  void Announce(const QString& text);
  const QString& Text() const { return text_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TellNow();

  QString text_;
  bool waiting_ = false;
};

}  // namespace tarnwick
