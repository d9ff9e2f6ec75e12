// The one window, TForm1, of Qt widgets: it shows the view of the state and turns clicks and
// keys into actions.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "app/form_logic.h"
#include "commands/actions.h"
#include "commands/services.h"
#include "qt/directory_list.h"
#include "qt/drive_selector.h"
#include "qt/option_button.h"
#include "view/window_view.h"

namespace tarnwick {

class TForm1 : public QWidget, private TargetPainter {
  Q_OBJECT

 public:
  // Builds the controls and runs FormCreate; the caller shows the window. `services` must
  // outlive the window.
  explicit TForm1(const Services& services, QWidget* parent = nullptr);

  MainWindowState& State() { return form_.State(); }
  const FormLogic& Logic() const { return form_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPushButton* MakeButton(const layout::Control& control, const char* text);
  OptionButton* MakeOptionButton(const layout::Control& control, const OptionCaptions& captions);
  void Place(QPushButton* button, const layout::Control& control);
  void BuildControls();
  void BuildTargetLabel();
  void BuildLink();
  void BuildLowerControls();
  void ConnectChooser();
  // The window's font: the classic face, or the first stand-in in which every option caption
  // fits its button, or a smaller size where none does.
  void FitWindowFont();
  bool AboutTextFits(const QFont& font) const;
  void ShowOnlyWhatIsInView();

  layout::Size OuterSize() const;
  void Handle(Action action, const QString& folder = {});
  void Apply(const AfterAction& after);
  void Show(const WindowView& view);
  void ShowTarget(const WindowView& view);
  void ShowChooser(const std::string& folder);
  void PaintTargetNow() override;

  FormLogic form_;
  QString window_family_;

  QPushButton* button1_ = nullptr;
  QPushButton* button2_ = nullptr;
  QPushButton* button3_ = nullptr;
  OptionButton* button4_ = nullptr;
  OptionButton* button5_ = nullptr;
  OptionButton* button6_ = nullptr;
  QLabel* label1_ = nullptr;
  QFrame* panel1_ = nullptr;
  QFrame* panel2_ = nullptr;
  DriveSelector* drive_combo_box1_ = nullptr;
  DirectoryList* dir_ = nullptr;
  QLabel* url_label_ = nullptr;
  QPlainTextEdit* memo1_ = nullptr;
};

}  // namespace tarnwick
