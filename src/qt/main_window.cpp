#include "qt/main_window.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/error_guard.h"
#include "app/startup.h"
#include "app/version.h"
#include "commands/option_toggles.h"
#include "commands/selection.h"
#include "commands/copy_command.h"
#include "platform/path_text.h"
#include "view/display_form.h"
#include "view/window_layout.h"
#include "qt/fitting_font.h"

namespace tarnwick {

namespace {

// The window's own colours; each text is drawn on a background of its own.
constexpr QRgb kTargetTextColor = layout::kTargetTextColor;
constexpr QRgb kTargetBackground = layout::kTargetBackground;
constexpr QRgb kAboutTextColor = layout::kAboutTextColor;
constexpr QRgb kAboutBackground = layout::kAboutBackground;
constexpr QRgb kLinkColor = layout::kLinkColor;
constexpr QRgb kLinkBackground = layout::kLinkBackground;

QRect GeometryOf(const layout::Control& control) {
  return {control.place.left, control.place.top, control.place.width, control.place.height};
}

QString AboutText() {
  QStringList lines;
  for (const char* line : layout::kAboutText) lines.append(line);
  return lines.join('\n');
}

// The width a push button leaves its caption.
int CaptionWidth(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
}

TextWidth WidthIn(const QFont& font) {
  return [metrics = QFontMetrics(font)](std::string_view text) {
    return metrics.horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  };
}

// A panel with a caption of its own that its controls cover. Painted rather than a label of
// its own, so that screen readers do not announce a text nobody sees.
class CaptionedPanel : public QFrame {
 public:
  CaptionedPanel(QString caption, QWidget* parent) : QFrame(parent), caption_(std::move(caption)) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
  }

 private:
  QString caption_;
};

// A button shows its text as it is: "&" is a character, not a shortcut mark.
QString ButtonText(const std::string& text) {
  return QString::fromStdString(text).replace("&", "&&");
}

QSize ClientSize(int outer_width, int outer_height) {
  return {outer_width - kFrameWidth, outer_height - kFrameHeight};
}

// Screen readers take a plain top-level widget for a pane inside something else; this one is
// the program's window.
QAccessibleInterface* WindowAccessible(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(TForm1::staticMetaObject.className())) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

TForm1::TForm1(const Services& services, QWidget* parent)
    : QWidget(parent), form_(services), state_(form_.State()) {
  static const bool accessible_as_window = (QAccessible::installFactory(WindowAccessible), true);
  (void)accessible_as_window;
  setObjectName("Form1");
  BuildControls();
  state_.SetView(this);
  Handle([this] { form_.Start(); });
}

TForm1::~TForm1() { state_.SetView(nullptr); }

void TForm1::BuildControls() {
  setWindowTitle(kApplicationTitle);
  move(layout::kWindowLeft, layout::kWindowTop);
  applied_client_size_ = ClientSize(state_.WindowWidth(), state_.WindowHeight());
  resize(applied_client_size_);

  auto make_button = [this](const layout::Control& control, const char* text) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(control.name);
    button->setGeometry(GeometryOf(control));
    button->setToolTip(control.hint);
    button->installEventFilter(this);  // for Enter
    return button;
  };
  button1_ = make_button(layout::kButton1, caption::kSelectFileToCopy);
  button2_ = make_button(layout::kButton2, "From");
  button3_ = make_button(layout::kButton3, "To");
  button4_ = make_button(layout::kButton4, caption::kAutoExecute);
  button6_ = make_button(layout::kButton6, caption::kAutoName);
  button5_ = make_button(layout::kButton5, caption::kAutoDelete);
  button1_->setAccessibleName("Copy");  // its face is the file it copies
  FitWindowFont();

  label1_ = new QLabel(this);
  label1_->setObjectName(layout::kLabel1.name);
  label1_->setGeometry(GeometryOf(layout::kLabel1));
  label1_->setTextFormat(Qt::PlainText);
  label1_->setAlignment(Qt::AlignCenter);
  label1_->setToolTip(layout::kLabel1.hint);
  label1_->setAutoFillBackground(true);
  QPalette label_palette = label1_->palette();
  label_palette.setColor(QPalette::Window, QColor(kTargetBackground));
  label_palette.setColor(QPalette::WindowText, QColor(kTargetTextColor));
  label1_->setPalette(label_palette);
  label1_->installEventFilter(this);

  panel1_ = new CaptionedPanel(layout::kPanel1Caption, this);
  panel1_->setObjectName(layout::kPanel1.name);
  panel1_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel1_->setGeometry(GeometryOf(layout::kPanel1));

  url_label_ = new QLabel(kProjectPage, panel1_);
  url_label_->setObjectName(layout::kURLlabel.name);
  url_label_->setTextFormat(Qt::PlainText);
  url_label_->setToolTip(layout::kURLlabel.hint);
  url_label_->setAlignment(Qt::AlignCenter);
  const int link_room = panel1_->contentsRect().right() - 3;
  QFont link_font =
      FittingFont(SansFamilies(layout::kWindowFontFamily), layout::kLinkFontPixels,
                  [link_room](const QFont& font) {
                    return QFontMetrics(font).horizontalAdvance(kProjectPage) <= link_room;
                  });
  link_font.setUnderline(true);
  url_label_->setFont(link_font);
  url_label_->setAutoFillBackground(true);
  QPalette link_palette = url_label_->palette();
  link_palette.setColor(QPalette::Window, QColor(kLinkBackground));
  link_palette.setColor(QPalette::WindowText, QColor(kLinkColor));
  url_label_->setPalette(link_palette);
  url_label_->setCursor(Qt::BusyCursor);
  url_label_->move(layout::kURLlabel.place.left, layout::kURLlabel.place.top);
  url_label_->adjustSize();
  url_label_->installEventFilter(this);

  panel2_ = new QFrame(this);
  panel2_->setObjectName(layout::kPanel2.name);
  panel2_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel2_->setGeometry(GeometryOf(layout::kPanel2));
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
  if (dir_ != nullptr) return;
  drive_combo_box1_ = new DriveSelector(form_.GetServices().drives.Drives(), panel1_);
  drive_combo_box1_->setObjectName(layout::kDriveComboBox1.name);
  drive_combo_box1_->setGeometry(GeometryOf(layout::kDriveComboBox1));

  dir_ = new DirectoryList(panel1_);
  dir_->setObjectName(layout::kDir.name);
  dir_->setGeometry(GeometryOf(layout::kDir));

  memo1_ = new QPlainTextEdit(panel2_);
  memo1_->setObjectName(layout::kMemo1.name);
  memo1_->setGeometry(GeometryOf(layout::kMemo1));
  memo1_->setReadOnly(true);
  memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo1_->setPlainText(AboutText());
  memo1_->setToolTip(layout::kMemo1.hint);
  memo1_->setAccessibleName("About Tarnwick");
  memo1_->setFont(FittingFont(SansFamilies(layout::kAboutFontFamily), layout::kAboutFontPixels,
                              [this](const QFont& font) { return AboutTextFits(font); }));
  QPalette memo_palette = memo1_->palette();
  memo_palette.setColor(QPalette::Base, QColor(kAboutBackground));
  memo_palette.setColor(QPalette::Text, QColor(kAboutTextColor));
  memo1_->setPalette(memo_palette);
  memo1_->viewport()->installEventFilter(this);

  drive_combo_box1_->setAccessibleName("Drive");
  dir_->setAccessibleName("Folders");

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

  for (QWidget* control : {static_cast<QWidget*>(drive_combo_box1_), static_cast<QWidget*>(dir_),
                           static_cast<QWidget*>(memo1_)}) {
    control->show();
  }
  ShowOnlyWhatIsInView();
}

void TForm1::FitWindowFont() {
  const std::pair<QPushButton*, QStringList> captions[] = {
      {button2_, {"From"}},
      {button3_, {"To"}},
      {button4_,
       {caption::kAutoExecute, caption::kAutoExecuteOn, caption::kAutoExecuteOff, caption::kDone}},
      {button5_, {caption::kAutoDelete, caption::kAutoDeleteOn, caption::kAutoDeleteOff}},
      {button6_, {caption::kAutoName, caption::kAutoNameOn, caption::kAutoNameOff}},
  };
  const QFont font =
      FittingFont(SansFamilies(layout::kWindowFontFamily), layout::kWindowFontPixels,
                  [&captions](const QFont& f) {
                    const QFontMetrics metrics(f);
                    return std::ranges::all_of(captions, [&metrics](const auto& button_captions) {
                      const int room = CaptionWidth(*button_captions.first);
                      return std::ranges::all_of(button_captions.second, [&](const QString& text) {
                        return metrics.horizontalAdvance(text) <= room;
                      });
                    });
                  });
  window_family_ = font.family();
  setFont(font);
}

bool TForm1::AboutTextFits(const QFont& font) const {
  const QFontMetricsF metrics(font);
  const QRect room = memo1_->contentsRect();
  const double margins = 2 * memo1_->document()->documentMargin();
  double widest = 0;
  for (const char* line : layout::kAboutText) {
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8(line)));
  }
  // One more pixel each way for the text cursor and the last line's rounding.
  return std::ceil(widest) + margins + 1 <= room.width() &&
         static_cast<double>(layout::kAboutText.size()) * std::ceil(metrics.lineSpacing()) +
                 margins + 1 <=
             room.height();
}

// A control outside the client area can neither be seen nor reached: hidden, it takes no focus
// and screen readers pass it by. The window may be dragged to any size, so this goes control by
// control.
void TForm1::ShowOnlyWhatIsInView() {
  const QRect client = rect();
  for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (control->isWindow()) continue;  // a dialog over the window
    control->setVisible(client.intersects(control->geometry()));
  }
  for (QFrame* panel : {panel1_, panel2_}) {
    for (QWidget* control : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      const QRect place(panel->mapTo(this, control->pos()), control->size());
      control->setVisible(client.intersects(place));
    }
  }
}

void TForm1::Handle(const Handler& handler) {
  Handle([this, &handler] { form_.Run(handler); });
}

void TForm1::Handle(const std::function<void()>& run) {
  if (form_.Busy()) return;
  // The state holds the size the window has now, which the user may have dragged it to, so a
  // handler's new size takes effect even when it equals the last one set.
  state_.SetWindowWidth(width() + kFrameWidth);
  state_.SetWindowHeight(height() + kFrameHeight);
  applied_client_size_ = size();
  run();
  Render();
  if (form_.TakeDeferredClose()) close();
}

void TForm1::Render() {
  // A long path loses leading folders, as the target does, so the file name stays in view.
  button1_->setText(ButtonText(
      DisplayForm(state_.SourceText(), WidthIn(button1_->font()), CaptionWidth(*button1_))));
  button1_->setAccessibleDescription(QString::fromStdString(state_.SourceText()));
  button1_->setEnabled(state_.CopyEnabled());
  button4_->setText(ButtonText(state_.AutoExecuteCaption()));
  button4_->setEnabled(state_.AutoExecuteEnabled());
  button5_->setText(ButtonText(state_.AutoDeleteCaption()));
  button6_->setText(ButtonText(state_.AutoNameCaption()));
  RenderTarget();

  // Only a change of the state resizes: a size the user dragged to otherwise stays.
  const QSize client = ClientSize(state_.WindowWidth(), state_.WindowHeight());
  if (client != applied_client_size_) {
    resize(client);
    applied_client_size_ = client;
  }

  if (state_.WindowHeight() > kCollapsedWindowHeight) BuildLowerControls();
  RenderChooser();
}

void TForm1::RenderChooser() {
  if (dir_ == nullptr) return;
  const QString chooser = QString::fromStdString(state_.ChooserFolder());
  if (dir_->ShownFolder() != chooser) dir_->ShowFolder(chooser);
  drive_combo_box1_->NoteFolder(chooser);
}

void TForm1::RenderTarget() {
  QFont font(window_family_);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(16);
  font.setBold(true);
  const FontSize size = state_.TargetFontSize();
  if (size.unit == FontUnit::kPoints) {
    font.setPointSize(size.value);
  } else {
    font.setPixelSize(size.value);
  }
  label1_->setFont(font);
  label1_->resize(state_.TargetLabelWidth(), state_.TargetLabelHeight());
  label1_->setText(QString::fromStdString(
      DisplayForm(state_.TargetText(), WidthIn(font), state_.TargetLabelWidth())));
  // A screen reader reads the whole path, whatever fits the label.
  label1_->setAccessibleName(QString::fromStdString(state_.TargetText()));
}

void TForm1::RepaintTargetNow() {
  RenderTarget();
  label1_->repaint();
}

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

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // Enter presses the focused button, as Space does.
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (enter && plain && button != nullptr && button->window() == this) {
      if (!key->isAutoRepeat() && button->isEnabled()) button->click();
      return true;
    }
  }
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == label1_) {
      Label1DblClick();
      return true;
    }
    if (watched == panel2_) {
      Panel2DblClick();
      return true;
    }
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
    BuildLowerControls();
    RenderChooser();
  }
  ShowOnlyWhatIsInView();
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (form_.CloseRequested() == FormLogic::CloseAnswer::kClose) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace tarnwick
