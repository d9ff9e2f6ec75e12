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

#include "commands/selection.h"
#include "qt/fitting_font.h"
#include "version.h"
#include "view/display_form.h"
#include "view/window_layout.h"

namespace tarnwick {

namespace {

QRect GeometryOf(const layout::Control& control) {
  return {control.place.left, control.place.top, control.place.width, control.place.height};
}

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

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

void SetColors(QWidget& control, QPalette::ColorRole background, QPalette::ColorRole text,
               const layout::Colors& colors) {
  QPalette palette = control.palette();
  palette.setColor(background, QColor(QRgb{colors.background}));
  palette.setColor(text, QColor(QRgb{colors.text}));
  control.setPalette(palette);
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

QFrame* MakePanel(QFrame* panel, const layout::Control& control) {
  panel->setObjectName(control.name);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setGeometry(GeometryOf(control));
  return panel;
}

// Screen readers take a plain top-level widget for a pane inside something else; this one is
// the program's window.
QAccessibleInterface* WindowAccessible(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(TForm1::staticMetaObject.className())) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

TForm1::TForm1(const Services& services, QWidget* parent) : QWidget(parent), form_(services, this) {
  static const bool accessible_as_window = (QAccessible::installFactory(WindowAccessible), true);
  (void)accessible_as_window;
  setObjectName("Form1");
  setWindowTitle(kApplicationTitle);
  move(layout::kWindowLeft, layout::kWindowTop);
  const layout::Size client = layout::ClassicClientSize(form_.View().window_size);
  resize(client.width, client.height);
  BuildControls();
  Apply(form_.Start(OuterSize()));
}

QPushButton* TForm1::MakeButton(const layout::Control& control, const char* text) {
  auto* button = new QPushButton(text, this);
  Place(button, control);
  return button;
}

OptionButton* TForm1::MakeOptionButton(const layout::Control& control,
                                       const OptionCaptions& captions) {
  auto* button = new OptionButton(captions.as_built, this);
  Place(button, control);
  return button;
}

void TForm1::Place(QPushButton* button, const layout::Control& control) {
  button->setObjectName(control.name);
  button->setGeometry(GeometryOf(control));
  button->setToolTip(control.hint);
  button->installEventFilter(this);  // for Enter
}

void TForm1::BuildControls() {
  button1_ = MakeButton(layout::kButton1, kSourceAsBuilt);
  button2_ = MakeButton(layout::kButton2, "From");
  button3_ = MakeButton(layout::kButton3, "To");
  button4_ = MakeOptionButton(layout::kButton4, caption::kAutoExecute);
  button6_ = MakeOptionButton(layout::kButton6, caption::kAutoName);
  button5_ = MakeOptionButton(layout::kButton5, caption::kAutoDelete);
  button1_->setAccessibleName(layout::kButton1.accessible_name);
  FitWindowFont();
  BuildTargetLabel();
  panel1_ = MakePanel(new CaptionedPanel(layout::kPanel1Caption, this), layout::kPanel1);
  BuildLink();
  panel2_ = MakePanel(new QFrame(this), layout::kPanel2);
  panel2_->installEventFilter(this);

  setTabOrder(button1_, button2_);
  setTabOrder(button2_, button3_);
  setTabOrder(button3_, button4_);
  setTabOrder(button4_, button5_);
  setTabOrder(button5_, button6_);

  const std::pair<QPushButton*, Action> actions[] = {
      {button1_, Action::kCopy},
      {button2_, Action::kChooseSource},
      {button3_, Action::kShowChooser},
      {button4_, Action::kToggleAutoExecute},
      {button5_, Action::kToggleAutoDelete},
      {button6_, Action::kToggleAutoName},
  };
  for (const auto& [button, action] : actions) {
    connect(button, &QPushButton::clicked, this, [this, action = action] { Handle(action); });
  }
}

void TForm1::BuildTargetLabel() {
  label1_ = new QLabel(this);
  label1_->setObjectName(layout::kLabel1.name);
  label1_->setGeometry(GeometryOf(layout::kLabel1));
  label1_->setTextFormat(Qt::PlainText);
  label1_->setAlignment(Qt::AlignCenter);
  label1_->setToolTip(layout::kLabel1.hint);
  label1_->setAutoFillBackground(true);
  SetColors(*label1_, QPalette::Window, QPalette::WindowText, layout::kTargetColors);
  label1_->installEventFilter(this);
}

void TForm1::BuildLink() {
  url_label_ = new QLabel(kProjectPage, panel1_);
  url_label_->setObjectName(layout::kURLlabel.name);
  url_label_->setTextFormat(Qt::PlainText);
  url_label_->setToolTip(layout::kURLlabel.hint);
  url_label_->setAlignment(Qt::AlignCenter);
  const int link_room = panel1_->contentsRect().right() - layout::kURLlabel.place.left;
  QFont link_font =
      FittingFont(SansFamilies(layout::kWindowFontFamily), layout::kLinkFontPixels,
                  [link_room](const QFont& font) {
                    return QFontMetrics(font).horizontalAdvance(kProjectPage) <= link_room;
                  });
  link_font.setUnderline(true);
  url_label_->setFont(link_font);
  url_label_->setAutoFillBackground(true);
  SetColors(*url_label_, QPalette::Window, QPalette::WindowText, layout::kLinkColors);
  url_label_->setCursor(Qt::BusyCursor);
  url_label_->move(layout::kURLlabel.place.left, layout::kURLlabel.place.top);
  url_label_->adjustSize();
  url_label_->installEventFilter(this);
}

void TForm1::BuildLowerControls() {
  if (dir_ != nullptr) return;
  drive_combo_box1_ = new DriveSelector(form_.GetServices().drives.Drives(), panel1_);
  drive_combo_box1_->setObjectName(layout::kDriveComboBox1.name);
  drive_combo_box1_->setGeometry(GeometryOf(layout::kDriveComboBox1));
  drive_combo_box1_->setAccessibleName(layout::kDriveComboBox1.accessible_name);

  dir_ = new DirectoryList(panel1_);
  dir_->setObjectName(layout::kDir.name);
  dir_->setGeometry(GeometryOf(layout::kDir));
  dir_->setAccessibleName(layout::kDir.accessible_name);

  memo1_ = new QPlainTextEdit(panel2_);
  memo1_->setObjectName(layout::kMemo1.name);
  memo1_->setGeometry(GeometryOf(layout::kMemo1));
  memo1_->setReadOnly(true);
  memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo1_->setPlainText(FromUtf8(AboutText("\n")));
  memo1_->setToolTip(layout::kMemo1.hint);
  memo1_->setAccessibleName(layout::kMemo1.accessible_name);
  memo1_->setFont(FittingFont(SansFamilies(layout::kAboutFontFamily), layout::kAboutFontPixels,
                              [this](const QFont& font) { return AboutTextFits(font); }));
  SetColors(*memo1_, QPalette::Base, QPalette::Text, layout::kAboutColors);
  memo1_->viewport()->installEventFilter(this);

  setTabOrder(button5_, dir_);
  setTabOrder(dir_, drive_combo_box1_);
  setTabOrder(drive_combo_box1_, button6_);
  setTabOrder(button6_, memo1_);
  ConnectChooser();
  for (QWidget* control : {static_cast<QWidget*>(drive_combo_box1_), static_cast<QWidget*>(dir_),
                           static_cast<QWidget*>(memo1_)}) {
    control->show();
  }
  ShowOnlyWhatIsInView();
}

void TForm1::ConnectChooser() {
  connect(drive_combo_box1_, &DriveSelector::DriveChosen, this,
          [this](const QString& folder) { Handle(Action::kChooseDrive, folder); });
  connect(dir_, &DirectoryList::FolderActivated, this,
          [this](const QString& folder, bool by_double_click) {
            Handle(by_double_click ? Action::kOpenFolderByDoubleClick : Action::kOpenFolderByEnter,
                   folder);
          });
}

void TForm1::FitWindowFont() {
  const auto list = [](const OptionCaptions& captions) {
    return QStringList{captions.as_built, captions.on, captions.off};
  };
  QStringList auto_execute;
  for (const char* text : AutoExecuteCaptions()) auto_execute.append(text);
  const std::pair<QPushButton*, QStringList> captions[] = {
      {button2_, {"From"}},
      {button3_, {"To"}},
      {button4_, auto_execute},
      {button5_, list(caption::kAutoDelete)},
      {button6_, list(caption::kAutoName)},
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

void TForm1::ShowOnlyWhatIsInView() {
  const layout::Size client{width(), height()};
  const auto show_if_in_view = [&client](QWidget* control, QPoint at) {
    control->setVisible(InView({at.x(), at.y(), control->width(), control->height()}, client));
  };
  for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (control->isWindow()) continue;  // a dialog over the window
    show_if_in_view(control, control->pos());
  }
  for (QFrame* panel : {panel1_, panel2_}) {
    for (QWidget* control : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      show_if_in_view(control, panel->mapTo(this, control->pos()));
    }
  }
}

layout::Size TForm1::OuterSize() const { return layout::ClassicOuterSize({width(), height()}); }

void TForm1::Handle(Action action, const QString& folder) {
  Apply(form_.Run(action, OuterSize(), folder.toStdString()));
}

void TForm1::Apply(const AfterAction& after) {
  if (!after.ran) return;
  Show(after.view);
  if (after.resize_to) {
    const layout::Size client = layout::ClassicClientSize(*after.resize_to);
    resize(client.width, client.height);
  }
  if (after.view.chooser_needed) BuildLowerControls();
  ShowChooser(after.view.chooser_folder);
  if (after.close) close();
}

void TForm1::Show(const WindowView& view) {
  // A long path loses leading folders, as the target does, so the file name stays in view.
  button1_->setText(FromUtf8(
      ButtonText(DisplayForm(view.copy.text, WidthIn(button1_->font()), CaptionWidth(*button1_)))));
  button1_->setAccessibleDescription(FromUtf8(view.copy.text));
  button1_->setEnabled(view.copy.enabled);
  button4_->Show(view.auto_execute);
  button5_->Show(view.auto_delete);
  button6_->Show(view.auto_name);
  ShowTarget(view);
}

void TForm1::ShowTarget(const WindowView& view) {
  QFont font(window_family_);
  font.setStyleHint(QFont::SansSerif);
  font.setBold(true);
  if (view.target_font.unit == FontUnit::kPoints) {
    font.setPointSize(view.target_font.value);
  } else {
    font.setPixelSize(view.target_font.value);
  }
  label1_->setFont(font);
  label1_->resize(view.target_size.width, view.target_size.height);
  label1_->setText(FromUtf8(DisplayForm(view.target, WidthIn(font), view.target_size.width)));
  // A screen reader reads the whole path, whatever fits the label.
  label1_->setAccessibleName(FromUtf8(view.target));
}

void TForm1::ShowChooser(const std::string& folder) {
  if (dir_ == nullptr) return;
  const QString chooser = FromUtf8(folder);
  if (dir_->ShownFolder() != chooser) dir_->ShowFolder(chooser);
  drive_combo_box1_->NoteFolder(chooser);
}

void TForm1::PaintTargetNow() {
  ShowTarget(form_.View());
  label1_->repaint();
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
    const bool on_about =
        watched == panel2_ || (memo1_ != nullptr && watched == memo1_->viewport());
    if (watched == label1_ || on_about) {
      Handle(on_about ? Action::kCollapse : Action::kShrinkTargetFont);
      return true;
    }
  }
  if (event->type() == QEvent::MouseButtonRelease && watched == url_label_ &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Handle(Action::kOpenProjectPage);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Dragged taller by hand: the chooser comes into view.
  if (dir_ == nullptr && ChooserInView(height())) {
    BuildLowerControls();
    ShowChooser(form_.State().ChooserFolder());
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
