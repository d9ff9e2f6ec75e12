// The drive selector: a drop-down list of the drives the view gives, reporting which one the
// user picks and how.
#pragma once

#include <QComboBox>
#include <vector>

#include "view/window_view.h"

namespace tarnwick {

class DriveSelector : public QComboBox {
  Q_OBJECT

 public:
  explicit DriveSelector(QWidget* parent);

  // Lists `drives`, with the drive at `selected` showing; no DriveChosen for either.
  void Show(const std::vector<DriveItem>& drives, int selected);

 signals:
  // The user picked drive `index`: from the open list, or `stepped` to with the keys (or the
  // wheel) while the list was closed.
  void DriveChosen(int index, bool stepped);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  std::vector<DriveItem> drives_;
  bool stepping_ = false;  // a key or the wheel is changing the closed list's drive
};

}  // namespace tarnwick
