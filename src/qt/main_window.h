// The one window, TForm1: it renders the state record and turns clicks into handler calls.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "app/form_logic.h"
#include "commands/services.h"
#include "state/main_window_state.h"
#include "qt/directory_list.h"
#include "qt/drive_selector.h"

namespace tarnwick {

// The window manager adds its frame outside the client area; these are the frame and caption
// the window's outer sizes include.
inline constexpr int kFrameWidth = 8;
inline constexpr int kFrameHeight = 27;

class TForm1 : public QWidget, private StateView {
  Q_OBJECT

 public:
  // Builds the controls and runs FormCreate; the caller shows the window. `services` must
  // outlive the window.
  explicit TForm1(const Services& services, QWidget* parent = nullptr);
  ~TForm1() override;

  MainWindowState& State() { return form_.State(); }

 public slots:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void DriveComboBox1Change(const QString& folder);
  void DirDblClick(const QString& folder);
  void Panel2DblClick();
  void Memo1DblClick();
  void Label1DblClick();
  void URLlabelClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildControls();
  void BuildLowerControls();
  // The window's font: the classic face, or the first stand-in in which every option caption
  // fits its button, or a smaller size where none does.
  void FitWindowFont();
  bool AboutTextFits(const QFont& font) const;
  void ShowOnlyWhatIsInView();
  // Runs one handler to completion through the error guard, then shows the new state.
  void Handle(const Handler& handler);
  // The same around anything that runs handlers on the form (its start-up).
  void Handle(const std::function<void()>& run);
  void Render();
  void RenderTarget();
  void RenderChooser();
  void RepaintTargetNow() override;

  FormLogic form_;
  MainWindowState& state_;
  QSize applied_client_size_;
  QString window_family_;

  QPushButton* button1_ = nullptr;
  QPushButton* button2_ = nullptr;
  QPushButton* button3_ = nullptr;
  QPushButton* button4_ = nullptr;
  QPushButton* button5_ = nullptr;
  QPushButton* button6_ = nullptr;
  QLabel* label1_ = nullptr;
  QFrame* panel1_ = nullptr;
  QFrame* panel2_ = nullptr;
  DriveSelector* drive_combo_box1_ = nullptr;
  DirectoryList* dir_ = nullptr;
  QLabel* url_label_ = nullptr;
  QPlainTextEdit* memo1_ = nullptr;
};

}  // namespace tarnwick
