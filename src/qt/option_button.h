// A button that switches an option. It looks and clicks as any push button; screen readers hear
// a switch named after the option, checked while the option is on, whatever the caption says.
#pragma once

#include <QPushButton>
#include <QString>

#include "view/window_view.h"

namespace tarnwick {

class OptionButton : public QPushButton {
  Q_OBJECT

 public:
  explicit OptionButton(QWidget* parent);

  // Shows `view` with `face` as the caption: its text as the button shows it.
  void Show(const OptionButtonView& view, const QString& face);
  bool OptionOn() const { return option_on_; }

 private:
  bool option_on_ = false;
};

}  // namespace tarnwick
