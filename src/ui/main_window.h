// The one window, TForm1: it renders the state record and turns clicks into handler calls.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>

#include "copy/copy_command.h"
#include "platform/platform.h"
#include "state/main_window_state.h"
#include "ui/copy_progress_painter.h"
#include "ui/directory_list.h"
#include "ui/drive_selector.h"
#include "ui/qt_platform.h"

namespace tarnwick {

// The maker's page, where updates are published.
inline constexpr const char* kProjectPage = "https://tw.example";

// The window manager adds its frame outside the client area; these are the frame and caption
// the window's outer sizes include.
inline constexpr int kFrameWidth = 8;
inline constexpr int kFrameHeight = 27;

// Everything the window needs from outside; tests pass their own.
struct WindowServices {
  MessageBoxes& message_boxes;
  OpenFileDialog* open_file_dialog = nullptr;  // Qt's dialog when absent
  UrlOpener& url_opener;
  const Clock& clock;
  LocaleFormats locale;
  const ExecutableLocation& executable;
  DriveSelector* drive_selector = nullptr;  // the machine's volumes when absent
};

class TForm1 : public QWidget, private StateView {
  Q_OBJECT

 public:
  // Builds the controls and runs FormCreate; the caller shows the window.
  explicit TForm1(WindowServices services, QWidget* parent = nullptr);
  ~TForm1() override;

  MainWindowState& State() { return state_; }

  // The shortened form the target label shows for a path that does not fit.
  static QString DisplayForm(const QString& path, const QFontMetrics& metrics, int width);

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
  // Runs one handler to completion through the error guard, then shows the new state.
  void Handle(const std::function<void()>& handler);
  void Render();
  void RenderTarget();
  void RenderChooser();
  void RepaintTargetNow() override;

  MainWindowState state_;
  QtOpenFileDialog qt_open_file_dialog_;
  OpenFileDialog& open_file_dialog_;
  UrlOpener& url_opener_;
  CopyProgressPainter copy_progress_;
  Platform platform_;
  CopyCommand copy_;
  OpenFileRequest open_dialog_request_;
  bool handling_ = false;
  bool close_pending_ = false;
  QSize applied_client_size_;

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
  std::unique_ptr<DriveSelector> injected_drive_selector_;  // until the chooser is built
};

}  // namespace tarnwick
