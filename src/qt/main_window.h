// The one window, TForm1, of Qt widgets: it makes its controls by walking the control table
// (view/window_layout.h), shows the view of the state, and turns each control's events into the
// actions the table names.
#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <string_view>

#include "app/form_logic.h"
#include "commands/services.h"
#include "view/window_layout.h"
#include "view/window_view.h"

namespace tarnwick {

class TForm1 : public QWidget, private TargetPainter {
  Q_OBJECT

 public:
  // Builds the controls and runs FormCreate; the caller shows the window. `services` must
  // outlive the window.
  explicit TForm1(const Services& services, QWidget* parent = nullptr);

  MainWindowState& State() { return form_.State(); }
  FormLogic& Logic() { return form_; }
  const FormLogic& Logic() const { return form_; }

  // The control made for the table's row named `name`; nullptr while it has not been made.
  QWidget* Control(std::string_view name) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // Makes the controls of the window itself, or those in the panels (the chooser and the about
  // text below the collapsed window, made when they first come into view).
  void MakeControls(bool in_panels);
  QWidget* Make(const layout::Control& control);
  void ConnectEvents(int row, QWidget* widget);
  void SetTabOrder();
  // The window's font: the classic face, or the first stand-in in which every caption a button
  // can show fits it, or a smaller size where none does.
  void FitWindowFont();
  bool AboutTextFits(const QWidget& memo, const QFont& font) const;
  void ShowOnlyWhatIsInView();
  // Moves the window, as far as needed, to lie whole in its screen's work area.
  void KeepOnScreen();

  layout::Size OuterSize() const;
  void Handle(Action action, int item = -1);
  void Apply(const AfterAction& after);
  void Show(const WindowView& view);
  void ShowCaption(const layout::Control& control, QWidget* widget, const WindowView& view);
  void ShowTarget(QWidget* label, const WindowView& view);
  void ShowChooser(const ChooserView& chooser);
  void PaintTargetNow() override;
  // The table's row of a control, or of the part of one that takes its mouse; -1 for none.
  int RowOf(const QObject* object) const;

  FormLogic form_;
  class Announcer* announcer_ = nullptr;
  int announced_ = 0;  // the serial of the last announcement told
  QString window_family_;
  std::array<QWidget*, layout::kControlCount> controls_{};
  QTimer poll_;  // while drives have questions to answer
  bool applying_ = false;
  bool framed_ = false;  // the window manager's frame around the window is known
};

}  // namespace tarnwick
