// The link: a web address in a label, which a click opens, and which Tab reaches and Enter opens
// as well. Screen readers hear a link they can open.
#pragma once

#include <QLabel>

namespace tarnwick {

class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  LinkLabel(const QString& text, QWidget* parent);

 signals:
  // Opened through a screen reader's action.
  void Opened();

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tarnwick
