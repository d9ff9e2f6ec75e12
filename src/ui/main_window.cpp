/*
 * Lays out the window's controls at fixed pixel positions, passes clicks to handlers and shows the
 * resulting state. Button clicks, double-clicks, drive choices and folder activations go through
 * Handle, which records the window's real size in the state, runs the handler by way of form_, and
 * calls Render to copy the state back into the controls. Handlers therefore change the state and
 * leave the widgets alone; a label repaint in mid-handler comes back through RepaintTargetNow. The
 * drive selector, folder list and memo do not exist until the window first grows, and dir_ being
 * null marks that time.
 */
#include "ui/main_window.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QStringList>
#include <string_view>

#include "app/error_guard.h"
#include "app/startup.h"
#include "app/version.h"
#include "commands/option_toggles.h"
#include "commands/selection.h"
#include "copy/copy_command.h"
#include "platform/path_text.h"
#include "state/display_form.h"

namespace tarnwick {

namespace {

constexpr int kWindowLeft = 278;
constexpr int kWindowTop = 106;

// Broken by hand: the memo does not wrap and is 128 pixels wide, so a longer line would have to be
// scrolled.
const QStringList kAboutText = {
    "Tarnwick",
    "",
    "Copy or move a file,",
    "automatedly, plus:",
    "1) Rename to cur-",
    "rent date and time.",
    "2) No-Input action ",
    "for scheduled use.",
    "3) Save separate",
    "settings for folders.",
    "",
    "(c) 2026 Hollenby.",
    "Free to use; no",
    "warranty of any kind.",
};

// The classic faces where they are installed, else the closest sans-serif.
QFont SansFont(const QString& family, int pixel_size) {
  // Sized in pixels because the controls are placed in pixels too; a point size would grow with
  // the screen's DPI and overflow them.
  QFont font;
  font.setFamilies({family, "Liberation Sans", "Arial", "DejaVu Sans"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixel_size);
  return font;
}

// A button shows its text as it is: "&" is a character, not a shortcut mark.
QString ButtonText(const std::string& text) {
  // "R&D.txt" becomes "R&&D.txt", which Qt draws with one "&". Left single, the "&" would vanish
  // from the button and Alt+D would press it.
  return QString::fromStdString(text).replace("&", "&&");
}

// The state counts outer sizes, Qt's resize() the client area. An outer 274 by 302 gives 266 by
// 275; Handle adds the same two constants back, so both directions must stay in step.
QSize ClientSize(int outer_width, int outer_height) {
  return {outer_width - kFrameWidth, outer_height - kFrameHeight};
}

}  // namespace

// The controls must exist before the view is set and Start runs, since both RepaintTargetNow and
// Render write to them without null checks.
TForm1::TForm1(const Services& services, QWidget* parent)
    : QWidget(parent), form_(services), state_(form_.State()) {
  setObjectName("Form1");
  BuildControls();
  state_.SetView(this);
  // Start goes through Handle like a click, so what it changes is rendered and a close it asks for
  // is honoured.
  Handle([this] { form_.Start(); });
}

// The state must not call RepaintTargetNow on a window that is being destroyed.
TForm1::~TForm1() { state_.SetView(nullptr); }

void TForm1::BuildControls() {
  setWindowTitle(kApplicationTitle);
  setFont(SansFont("MS Sans Serif", 11));
  move(kWindowLeft, kWindowTop);
  applied_client_size_ = ClientSize(state_.WindowWidth(), state_.WindowHeight());
  resize(applied_client_size_);

  auto make_button = [this](const char* name, const char* text, QRect place, const char* hint) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setToolTip(hint);
    return button;
  };
  // The captions given here to buttons 1, 4, 5 and 6 last until the first Render; "From" and "To"
  // stay as they are.
  button1_ = make_button("Button1", caption::kSelectFileToCopy, {32, 8, 233, 25},
                         "Click to copy and delete");
  button2_ = make_button("Button2", "From", {1, 8, 28, 25}, "Click to Select File to Copy");
  button3_ = make_button("Button3", "To", {1, 32, 28, 25}, "Click to Select Target Folder");
  button4_ = make_button("Button4", caption::kAutoExecute, {1, 57, 90, 20},
                         "Click to Set Auto Copy on Starting this Program");
  button6_ = make_button("Button6", caption::kAutoName, {92, 57, 81, 20},
                         "Click to Allow Auto Naming with Date and Time String");
  button5_ = make_button("Button5", caption::kAutoDelete, {175, 57, 90, 20},
                         "Click to Set Deletion after Copy Action");

  label1_ = new QLabel(this);
  label1_->setObjectName("Label1");
  label1_->setGeometry(33, 35, 230, 20);
  // Without this, a path that looks like markup would be drawn as rich text.
  label1_->setTextFormat(Qt::PlainText);
  label1_->setAlignment(Qt::AlignCenter);
  label1_->setToolTip("Click To Button to Select Target Folder");
  // A label does not paint its own background by default, so the yellow below would not show.
  label1_->setAutoFillBackground(true);
  QPalette label_palette = label1_->palette();
  label_palette.setColor(QPalette::Window, Qt::yellow);
  label_palette.setColor(QPalette::WindowText, Qt::red);
  label1_->setPalette(label_palette);
  label1_->installEventFilter(this);

  panel1_ = new QFrame(this);
  panel1_->setObjectName("Panel1");
  panel1_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel1_->setGeometry(1, 80, 135, 195);
  auto* panel1_caption = new QLabel("Panel1", panel1_);  // drawn first, so covered by the rest
  panel1_caption->setAlignment(Qt::AlignCenter);
  panel1_caption->setGeometry(1, 1, 133, 193);

  url_label_ = new QLabel(kProjectPage, panel1_);
  url_label_->setObjectName("URLlabel");
  url_label_->setTextFormat(Qt::PlainText);
  url_label_->setToolTip("Click to check for update");
  url_label_->setAlignment(Qt::AlignCenter);
  QFont link_font = SansFont("MS Sans Serif", 13);
  link_font.setUnderline(true);
  url_label_->setFont(link_font);
  QPalette link_palette = url_label_->palette();
  link_palette.setColor(QPalette::WindowText, Qt::blue);
  url_label_->setPalette(link_palette);
  url_label_->setCursor(Qt::BusyCursor);
  url_label_->move(3, 179);
  // Comes after the text and font are set, because the label takes its size, and so its clickable
  // area, from them.
  url_label_->adjustSize();
  url_label_->installEventFilter(this);

  panel2_ = new QFrame(this);
  panel2_->setObjectName("Panel2");
  panel2_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel2_->setGeometry(136, 80, 130, 195);
  panel2_->installEventFilter(this);

  setTabOrder(button1_, button2_);
  setTabOrder(button2_, button3_);
  setTabOrder(button3_, button4_);
  setTabOrder(button4_, button5_);
  setTabOrder(button5_, button6_);

  connect(button1_, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(button2_, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(button3_, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(button4_, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(button5_, &QPushButton::clicked, this, &TForm1::Button5Click);
  connect(button6_, &QPushButton::clicked, this, &TForm1::Button6Click);
}

// The chooser and the about text sit below the collapsed window; they are made when the window
// first grows, which keeps start-up as quick and small as a bare window's.
void TForm1::BuildLowerControls() {
  // Both Render and resizeEvent call this; a second pass would stack duplicate controls on the
  // panels.
  if (dir_ != nullptr) return;
  drive_combo_box1_ = new DriveSelector(form_.GetServices().drives.Drives(), panel1_);
  drive_combo_box1_->setObjectName("DriveComboBox1");
  drive_combo_box1_->setGeometry(1, 1, 133, 19);

  dir_ = new DirectoryList(panel1_);
  dir_->setObjectName("Dir");
  dir_->setGeometry(1, 24, 133, 153);

  memo1_ = new QPlainTextEdit(panel2_);
  memo1_->setObjectName("Memo1");
  memo1_->setGeometry(1, 1, 128, 193);
  memo1_->setReadOnly(true);
  memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo1_->setPlainText(kAboutText.join('\n'));
  memo1_->setToolTip("Double click to close");
  memo1_->setFont(SansFont("Verdana", 11));
  QPalette memo_palette = memo1_->palette();
  memo_palette.setColor(QPalette::Text, QColor(0, 0, 128));
  memo1_->setPalette(memo_palette);
  // A text edit is a scroll area: the mouse events go to its viewport, so a filter on memo1_
  // itself would miss the double-click.
  memo1_->viewport()->installEventFilter(this);

  // Puts the folder list and the drive selector between buttons 5 and 6, which BuildControls had
  // linked directly, and the memo last.
  setTabOrder(button5_, dir_);
  setTabOrder(dir_, drive_combo_box1_);
  setTabOrder(drive_combo_box1_, button6_);
  setTabOrder(button6_, memo1_);

  connect(drive_combo_box1_, &DriveSelector::DriveChosen, this, &TForm1::DriveComboBox1Change);
  connect(dir_, &DirectoryList::FolderActivated, this,
          [this](const QString& folder, bool by_double_click) {
            if (by_double_click) {
              DirDblClick(folder);
            } else {
              Handle([&folder](MainWindowState& state, const Services& services) {
                ActivateFolder(state, services, folder.toStdString(), false);
              });
            }
          });

  // Children added to a window that is already visible stay hidden until shown explicitly.
  for (QWidget* control : {static_cast<QWidget*>(drive_combo_box1_), static_cast<QWidget*>(dir_),
                           static_cast<QWidget*>(memo1_)}) {
    control->show();
  }
}

// Adapts a handler that takes the state and services to the overload below. The handler is
// captured by reference, so it has to run before this call returns.
void TForm1::Handle(const Handler& handler) {
  Handle([this, &handler] { form_.Run(handler); });
}

void TForm1::Handle(const std::function<void()>& run) {
  // A handler may open a dialog, whose event loop still delivers events to this window. What
  // arrives while form_ is busy is dropped, not queued.
  if (form_.Busy()) return;
  // The state holds the size the window has now, which the user may have dragged it to, so a
  // handler's new size takes effect even when it equals the last one set.
  state_.SetWindowWidth(width() + kFrameWidth);
  state_.SetWindowHeight(height() + kFrameHeight);
  // Now the state and this size agree, so a handler that leaves the size alone causes no resize.
  // With the client area dragged to a height of 200 the state holds 227; a handler that sets 107
  // asks for 80, which differs from 200, and Render resizes.
  applied_client_size_ = size();
  run();
  Render();
  // Done last, after the state is on screen. close() leads to closeEvent, which asks form_ once
  // more.
  if (form_.TakeDeferredClose()) close();
}

void TForm1::Render() {
  button1_->setText(ButtonText(state_.SourceText()));
  button1_->setEnabled(state_.CopyEnabled());
  button4_->setText(ButtonText(state_.AutoExecuteCaption()));
  button4_->setEnabled(state_.AutoExecuteEnabled());
  button5_->setText(ButtonText(state_.AutoDeleteCaption()));
  button6_->setText(ButtonText(state_.AutoNameCaption()));
  RenderTarget();

  // Only a change of the state resizes: a size the user dragged to otherwise stays.
  const QSize client = ClientSize(state_.WindowWidth(), state_.WindowHeight());
  if (client != applied_client_size_) {
    // On a visible window this runs resizeEvent before returning, which may already build the
    // lower controls; the call below then does nothing. On a hidden window the event waits, so
    // that call is needed.
    resize(client);
    applied_client_size_ = client;
  }

  if (state_.WindowHeight() > kCollapsedWindowHeight) BuildLowerControls();
  RenderChooser();
}

void TForm1::RenderChooser() {
  if (dir_ == nullptr) return;
  const QString chooser = QString::fromStdString(state_.ChooserFolder());
  // Showing a folder reads and sorts it again and resets the scroll position, so an unchanged
  // folder is left alone.
  if (dir_->ShownFolder() != chooser) dir_->ShowFolder(chooser);
  // Selects the drive with its signals blocked; otherwise rendering would look like a choice by
  // the user and start another handler.
  drive_combo_box1_->NoteFolder(chooser);
}

void TForm1::RenderTarget() {
  QFont font = SansFont("MS Sans Serif", 16);
  font.setBold(true);
  const FontSize size = state_.TargetFontSize();
  // Either branch replaces the 16 pixels set above. Points scale with the screen's DPI, pixels do
  // not.
  if (size.unit == FontUnit::kPoints) {
    font.setPointSize(size.value);
  } else {
    font.setPixelSize(size.value);
  }
  label1_->setFont(font);
  label1_->resize(state_.TargetLabelWidth(), state_.TargetLabelHeight());
  // Measures with the very font the label was just given; with another one the shortened path
  // could overflow or be cut too early.
  const QFontMetrics metrics(font);
  const auto width_of = [&metrics](std::string_view text) {
    return metrics.horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  };
  label1_->setText(QString::fromStdString(
      DisplayForm(state_.TargetText(), width_of, state_.TargetLabelWidth())));
}

void TForm1::RepaintTargetNow() {
  RenderTarget();
  // setText only schedules a paint for the event loop, which gets no turn while a handler is
  // working; repaint() draws at once.
  label1_->repaint();
}

// The leading "::tarnwick::" picks the free function; the bare name would find this class's own
// slot. The free handlers take the state and services, which selects the Handler overload.
void TForm1::Button1Click() { Handle(::tarnwick::Button1Click); }
void TForm1::Button2Click() { Handle(::tarnwick::Button2Click); }
void TForm1::Button3Click() { Handle(::tarnwick::Button3Click); }
void TForm1::Button4Click() { Handle(::tarnwick::Button4Click); }
void TForm1::Button5Click() { Handle(::tarnwick::Button5Click); }
void TForm1::Button6Click() { Handle(::tarnwick::Button6Click); }
void TForm1::Panel2DblClick() { Handle(::tarnwick::Panel2DblClick); }
void TForm1::Memo1DblClick() { Handle(::tarnwick::Memo1DblClick); }
void TForm1::Label1DblClick() { Handle(::tarnwick::Label1DblClick); }
void TForm1::URLlabelClick() { Handle(::tarnwick::URLlabelClick); }

void TForm1::DriveComboBox1Change(const QString& folder) {
  Handle([&folder](MainWindowState& state, const Services& services) {
    ChooseDrive(state, services, folder.toStdString());
  });
}

void TForm1::DirDblClick(const QString& folder) {
  Handle([&folder](MainWindowState& state, const Services& services) {
    ActivateFolder(state, services, folder.toStdString(), true);
  });
}

// Labels and frames have no suitable click signals, so their mouse events are caught here.
// Returning true ends the event: the memo, for instance, does not also select the word under a
// double-click.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == label1_) {
      Label1DblClick();
      return true;
    }
    if (watched == panel2_) {
      Panel2DblClick();
      return true;
    }
    // memo1_ is null until the lower controls are built, while the other filtered widgets already
    // send events.
    if (memo1_ != nullptr && watched == memo1_->viewport()) {
      Memo1DblClick();
      return true;
    }
  }
  if (event->type() == QEvent::MouseButtonRelease && watched == url_label_ &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    URLlabelClick();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Dragged taller by hand: the chooser comes into view.
  if (dir_ == nullptr && height() > ClientSize(kWindowWidth, kCollapsedWindowHeight).height()) {
    // Does not go through Handle, because a resize can arrive while a handler is running and would
    // be dropped. The state learns the dragged size at the next Handle.
    BuildLowerControls();
    RenderChooser();
  }
}

void TForm1::closeEvent(QCloseEvent* event) {
  // form_ decides. Any answer but kClose keeps the window open; a close that was put off is picked
  // up at the end of Handle.
  if (form_.CloseRequested() == FormLogic::CloseAnswer::kClose) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace tarnwick
