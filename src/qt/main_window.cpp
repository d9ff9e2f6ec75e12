/*
 * Builds the program's window from a table of controls and keeps its widgets in step with the view
 * that form_ gives. User events are matched to their table row and go through Handle to form_,
 * whose AfterAction answer Apply turns into captions, size, chooser contents, polling and closing.
 * Controls with a parent in the table are made only once a view asks for the chooser, so looking
 * one up gives null until then. While Apply runs, applying_ keeps a resize it makes itself from
 * being reported back to form_ as the user's.
 */
#include "qt/main_window.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "qt/announcer.h"
#include "qt/directory_list.h"
#include "qt/drive_selector.h"
#include "qt/fitting_font.h"
#include "qt/link_label.h"
#include "qt/option_button.h"
#include "version.h"
#include "view/display_form.h"
#include "view/on_screen.h"
#include "view/options.h"

namespace tarnwick {

namespace {

// Where a widget keeps its row of the control table.
constexpr char kRowProperty[] = "tarnwickRow";
// How often a window with questions out asks whether their answers have come.
constexpr int kPollMilliseconds = 40;

QRect GeometryOf(const layout::Control& control) {
  return {control.place.left, control.place.top, control.place.width, control.place.height};
}

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// The width a push button leaves its caption.
int CaptionWidth(const QPushButton& button) {
  // The style derives the room from the button's present rectangle, so the button must have its
  // geometry before this is asked.
  QStyleOptionButton option;
  option.initFrom(&button);
  return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
}

TextWidth WidthIn(const QFont& font) {
  // The metrics are kept inside the returned function, so it stays usable after the caller's font
  // has gone.
  return [metrics = QFontMetrics(font)](std::string_view text) {
    return metrics.horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  };
}

void SetColors(QWidget& control, QPalette::ColorRole background, QPalette::ColorRole text,
               const layout::Colors& colors) {
  // Only the two given roles change. Which ones count depends on the widget: the labels here use
  // Window and WindowText, the text edit Base and Text.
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
    // The caption goes over the frame's own painting; child widgets are painted after their parent
    // and so cover it.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
  }

 private:
  QString caption_;
};

// Screen readers take a plain top-level widget for a pane inside something else; this one is
// the program's window.
QAccessibleInterface* WindowAccessible(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(TForm1::staticMetaObject.className())) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

bool IsPlainEnter(const QKeyEvent& key) {
  const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
  // Enter on the keypad carries KeypadModifier by itself, so that bit is masked out before the
  // test. Keypad Enter passes, while Shift+Enter and Ctrl+Enter do not.
  return enter && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool IsPlainEscape(const QKeyEvent& key) {
  return key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier;
}

void SetDescription(QWidget& widget, const std::string& text) {
  // Qt announces a description as changed whenever it is set.
  const QString description = QString::fromStdString(text);
  if (widget.accessibleDescription() != description) widget.setAccessibleDescription(description);
}

}  // namespace

// The order of steps matters: announcer_ must exist before the first Show, which may announce, and
// the window's own controls before Show and Apply, which fill them in. Apply of the Start answer
// can already resize the window, make the chooser's controls or start polling.
TForm1::TForm1(const Services& services, QWidget* parent) : QWidget(parent), form_(services, this) {
  static const bool accessible_as_window = (QAccessible::installFactory(WindowAccessible), true);
  (void)accessible_as_window;
  setObjectName("Form1");
  setWindowTitle(kApplicationTitle);
  move(layout::kWindowLeft, layout::kWindowTop);
  // View sizes include a classic window frame, whereas resize() takes the client area alone.
  // OuterSize converts the other way whenever a size is handed to form_.
  const layout::Size client = layout::ClassicClientSize(form_.View().window_size);
  resize(client.width, client.height);
  poll_.setInterval(kPollMilliseconds);
  // Connecting does not start the timer; Apply starts and stops it according to whether form_ is
  // waiting.
  connect(&poll_, &QTimer::timeout, this, [this] { Apply(form_.Poll(OuterSize())); });
  announcer_ = new Announcer(this);
  MakeControls(/*in_panels=*/false);
  Show(form_.View());  // the captions as built, which start-up's boxes show behind them
  Apply(form_.Start(OuterSize()));
  KeepOnScreen();
}

// Null has two meanings here: the table has no such name, or the control has not been made yet.
// Loops over the table must therefore test the result.
QWidget* TForm1::Control(std::string_view name) const {
  const int row = layout::IndexOf(name);
  return row < 0 ? nullptr : controls_[static_cast<std::size_t>(row)];
}

// Makes the rows of one level that have no widget yet: first those directly in the window, later
// those inside panels. Repeated calls are harmless, which Apply relies on, because rows already
// made are skipped and a pass that makes nothing returns before the tab order and visibility are
// touched.
void TForm1::MakeControls(bool in_panels) {
  bool made = false;
  for (int row = 0; row < layout::kControlCount; ++row) {
    const layout::Control& control = layout::kControls[static_cast<std::size_t>(row)];
    if ((control.parent != nullptr) != in_panels || controls_[static_cast<std::size_t>(row)]) {
      continue;
    }
    QWidget* widget = Make(control);
    widget->setObjectName(control.name);
    widget->setProperty(kRowProperty, row);
    if (*control.hint != '\0') widget->setToolTip(control.hint);
    if (control.accessible_name != nullptr && *control.accessible_name != '\0') {
      widget->setAccessibleName(control.accessible_name);
    }
    // A row with a negative tab value, and any panel, takes focus neither by key nor by mouse.
    if (control.tab < 0 || control.kind == layout::Kind::kPanel) {
      widget->setFocusPolicy(Qt::NoFocus);
    } else if (widget->focusPolicy() == Qt::NoFocus) {
      widget->setFocusPolicy(Qt::TabFocus);  // a label that Tab reaches: the link
    }
    controls_[static_cast<std::size_t>(row)] = widget;
    ConnectEvents(row, widget);
    // Qt leaves a child hidden when it is added to a parent that is already showing, so it has to
    // be shown explicitly.
    if (in_panels) widget->show();
    made = true;
  }
  if (!made) return;
  // The font is fitted in the first pass only. Controls made later inherit the window's font
  // unless Make gives them their own.
  if (!in_panels) FitWindowFont();
  SetTabOrder();
  ShowOnlyWhatIsInView();
}

QWidget* TForm1::Make(const layout::Control& control) {
  // The parent's widget must already exist, which is why the window's own controls are made before
  // those in panels.
  QWidget* parent = control.parent != nullptr ? Control(control.parent) : this;
  // Only fixed captions are set here. Those that depend on the view stay empty until ShowCaption
  // fills them.
  const QString text = control.caption == layout::Caption::kText ? control.text : QString();
  switch (control.kind) {
    case layout::Kind::kButton: {
      auto* button = new QPushButton(text, parent);
      button->setGeometry(GeometryOf(control));
      return button;
    }
    case layout::Kind::kOptionButton: {
      auto* button = new OptionButton(parent);
      button->setGeometry(GeometryOf(control));
      return button;
    }
    case layout::Kind::kTargetLabel: {
      auto* label = new QLabel(parent);
      label->setGeometry(GeometryOf(control));
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignCenter);
      // A label does not fill its background by default, so without this the background colour set
      // below would not show.
      label->setAutoFillBackground(true);
      SetColors(*label, QPalette::Window, QPalette::WindowText, layout::kTargetColors);
      return label;
    }
    case layout::Kind::kPanel: {
      auto* panel = new CaptionedPanel(text, parent);
      panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
      panel->setGeometry(GeometryOf(control));
      return panel;
    }
    case layout::Kind::kDriveSelector: {
      auto* selector = new DriveSelector(parent);
      selector->setGeometry(GeometryOf(control));
      return selector;
    }
    case layout::Kind::kFolderList: {
      auto* list = new DirectoryList(parent);
      list->setGeometry(GeometryOf(control));
      return list;
    }
    case layout::Kind::kLink: {
      auto* link = new LinkLabel(text, parent);
      link->setTextFormat(Qt::PlainText);
      link->setAlignment(Qt::AlignCenter);
      // The room runs from the link's left edge to the right edge of the panel's contents: with
      // contents ending at 180 and the link at 20, the text may be 160 pixels wide. The cast
      // requires the link's parent to be a QFrame.
      const int room = static_cast<QFrame*>(parent)->contentsRect().right() - control.place.left;
      QFont font = FittingFont(
          SansFamilies(layout::kWindowFontFamily), layout::kLinkFontPixels,
          [room, text](const QFont& f) { return QFontMetrics(f).horizontalAdvance(text) <= room; });
      font.setUnderline(true);
      link->setFont(font);
      link->setAutoFillBackground(true);
      SetColors(*link, QPalette::Window, QPalette::WindowText, layout::kLinkColors);
      link->setCursor(Qt::BusyCursor);
      // The table gives the link only its position. Its size comes from the text and font, so
      // adjustSize has to follow setFont.
      link->move(control.place.left, control.place.top);
      link->adjustSize();
      return link;
    }
    case layout::Kind::kAboutText: {
      auto* memo = new QPlainTextEdit(parent);
      memo->setGeometry(GeometryOf(control));
      memo->setReadOnly(true);
      memo->setLineWrapMode(QPlainTextEdit::NoWrap);
      memo->setPlainText(FromUtf8(CaptionText(control, form_.View())));
      // AboutTextFits measures against the memo's contents rectangle, so the geometry must be set
      // before a font is chosen.
      memo->setFont(FittingFont(SansFamilies(layout::kAboutFontFamily), layout::kAboutFontPixels,
                                [this, memo](const QFont& f) { return AboutTextFits(*memo, f); }));
      SetColors(*memo, QPalette::Base, QPalette::Text, layout::kAboutColors);
      return memo;
    }
  }
  // A kind not handled above still yields a widget, because MakeControls uses the result without
  // testing it for null.
  return new QWidget(parent);
}

void TForm1::ConnectEvents(int row, QWidget* widget) {
  const layout::Control& control = layout::kControls[static_cast<std::size_t>(row)];
  widget->installEventFilter(this);  // double-clicks, Enter, a link's click
  if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
    // In a scroll area, mouse events go to the viewport and key events to the memo itself. Both
    // therefore carry the row and have the filter, or double-clicks on the text would be missed.
    memo->viewport()->setProperty(kRowProperty, row);
    memo->viewport()->installEventFilter(this);
  }
  if (auto* button = qobject_cast<QPushButton*>(widget); button && control.click != Action::kNone) {
    connect(button, &QPushButton::clicked, this,
            [this, action = control.click] { Handle(action); });
  }
  if (auto* link = qobject_cast<LinkLabel*>(widget)) {
    connect(link, &LinkLabel::Opened, this, [this, action = control.click] { Handle(action); });
  }
  if (auto* selector = qobject_cast<DriveSelector*>(widget)) {
    // The lambda may hold control by reference because it refers to the layout table, not to a
    // local copy. Picking from the open list and stepping through the closed one are separate
    // actions, and the drive's index goes along as the item.
    connect(selector, &DriveSelector::DriveChosen, this, [this, &control](int index, bool stepped) {
      Handle(stepped ? control.step : control.click, index);
    });
  }
  if (auto* list = qobject_cast<DirectoryList*>(widget)) {
    connect(list, &DirectoryList::FolderActivated, this,
            [this, &control](int list_row, bool by_double_click) {
              Handle(by_double_click ? control.double_click : control.enter, list_row);
            });
  }
}

// Qt takes the order as pairs, so each existing control is linked to the last one found before it.
// With A, B, C in order and B not yet made, the pair is A to C; the run after B is made sets A to
// B and B to C.
void TForm1::SetTabOrder() {
  QWidget* previous = nullptr;
  for (const layout::Control* control : TabOrder()) {
    QWidget* widget = Control(control->name);
    if (widget == nullptr) continue;
    if (previous != nullptr) setTabOrder(previous, widget);
    previous = widget;
  }
}

// Picks one font for the whole window with which each push button made so far can show all the
// captions it may ever have. A single long caption can thus change the family or size for every
// button. FittingFont tries the installed families at one size before going a pixel smaller, and
// at its floor returns a font even if nothing fits.
void TForm1::FitWindowFont() {
  std::vector<std::pair<QPushButton*, QStringList>> captions;
  for (const layout::Control& control : layout::kControls) {
    auto* button = qobject_cast<QPushButton*>(Control(control.name));
    if (button == nullptr) continue;
    QStringList texts;
    for (const std::string& text : CaptionsShown(control)) texts.append(FromUtf8(text));
    if (!texts.isEmpty()) captions.emplace_back(button, texts);
  }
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
  // ShowTarget builds the target's font from this family, so it must be known before the first
  // Show.
  window_family_ = font.family();
  setFont(font);
}

bool TForm1::AboutTextFits(const QWidget& widget, const QFont& font) const {
  // The cast is unchecked: the widget passed in must be a QPlainTextEdit.
  const auto& memo = static_cast<const QPlainTextEdit&>(widget);
  const QFontMetricsF metrics(font);
  const QRect room = memo.contentsRect();
  // The document margin applies on both sides. With ten lines at a spacing of 12.3 and a margin of
  // 4, each line counts as 13, so the height needed is 130 + 8 + 1 = 139 pixels.
  const double margins = 2 * memo.document()->documentMargin();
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

// Hides the controls that InView finds outside the client area, which also takes them out of Tab's
// reach, and shows the others again. It must run after each change of size or set of controls.
void TForm1::ShowOnlyWhatIsInView() {
  const layout::Size client{width(), height()};
  for (QWidget* control : controls_) {
    if (control == nullptr) continue;
    // A control's position is relative to its parent, so it is mapped to the window first: a child
    // at (5, 20) in a panel at (10, 300) is tested at (15, 320).
    const QPoint at = control->parentWidget()->mapTo(this, control->pos());
    control->setVisible(InView({at.x(), at.y(), control->width(), control->height()}, client));
  }
}

void TForm1::KeepOnScreen() {
  const QScreen* screen = this->screen();
  if (screen == nullptr) return;
  const QRect work = screen->availableGeometry();
  // This includes the window manager's frame once Qt knows it. For a top-level window move() also
  // places the frame's corner, so the corrected position can be passed on unchanged.
  const QRect outer = frameGeometry();
  const layout::Place kept = KeptInside({outer.x(), outer.y(), outer.width(), outer.height()},
                                        {work.x(), work.y(), work.width(), work.height()});
  if (kept.left != outer.x() || kept.top != outer.y()) move(kept.left, kept.top);
}

// Computed from the client size alone, so the sizes form_ sees do not vary with the frame the
// desktop draws.
layout::Size TForm1::OuterSize() const { return layout::ClassicOuterSize({width(), height()}); }

void TForm1::Handle(Action action, int item) {
  // Table rows carry kNone for events they do not use, so the connections can call this without
  // checking first.
  if (action == Action::kNone) return;
  Apply(form_.Run(action, OuterSize(), item));
}

void TForm1::Apply(const AfterAction& after) {
  if (after.waiting) {
    // Starting a running QTimer restarts its interval, so answers that keep arriving in quick
    // succession could put off the next poll.
    if (!poll_.isActive()) poll_.start();
  } else {
    poll_.stop();
  }
  // When no action ran, as when a poll finds no answer yet, only the timer has been updated and
  // the widgets keep what they show.
  if (!after.ran) return;
  // resize() on a visible window calls resizeEvent before it returns, so the flag must be set
  // before the size changes.
  applying_ = true;
  Show(after.view);
  if (after.resize_to) {
    const layout::Size client = layout::ClassicClientSize(*after.resize_to);
    resize(client.width, client.height);
    KeepOnScreen();
  }
  // The chooser's widgets have to exist before ShowChooser, which fills only those already made.
  if (after.view.chooser_needed) MakeControls(/*in_panels=*/true);
  ShowChooser(after.view.chooser);
  applying_ = false;
  // Comes after the resize and the making of controls, since both can change which controls are in
  // view.
  ShowOnlyWhatIsInView();
  // Left to the end so that the widgets are up to date even if closeEvent refuses the close.
  if (after.close) close();
}

void TForm1::Show(const WindowView& view) {
  for (const layout::Control& control : layout::kControls) {
    QWidget* widget = Control(control.name);
    if (widget == nullptr) continue;
    ShowCaption(control, widget, view);
    if (control.described_by != nullptr) SetDescription(*widget, DescriptionText(control, view));
  }
  // The serial, not the text, decides: the same words under a new serial are announced again,
  // while showing one view twice announces nothing more.
  if (view.announcement.serial != announced_) {
    announced_ = view.announcement.serial;
    announcer_->Announce(FromUtf8(view.announcement.text));
  }
}

void TForm1::ShowCaption(const layout::Control& control, QWidget* widget, const WindowView& view) {
  switch (control.caption) {
    case layout::Caption::kSource: {
      auto* button = static_cast<QPushButton*>(widget);
      // A long path loses leading folders, as the target does, so the file name stays in view.
      button->setText(
          FromUtf8(ShownText(control, view, WidthIn(button->font()), CaptionWidth(*button))));
      button->setAccessibleDescription(FromUtf8(view.copy.text));
      button->setEnabled(view.copy.enabled);
      return;
    }
    case layout::Caption::kOption:
      if (const OptionRow* row = OptionOfControl(control.name)) {
        // No width function is given, so ShownText must not try to shorten an option's caption.
        static_cast<OptionButton*>(widget)->Show(
            view.options[static_cast<std::size_t>(row->option)],
            FromUtf8(ShownText(control, view, {}, 0)));
      }
      return;
    case layout::Caption::kTarget:
      ShowTarget(widget, view);
      return;
    default:
      return;
  }
}

void TForm1::ShowTarget(QWidget* widget, const WindowView& view) {
  auto* label = static_cast<QLabel*>(widget);
  // Built afresh each time, so neither a size nor a unit from an earlier view lingers.
  QFont font(window_family_);
  font.setStyleHint(QFont::SansSerif);
  font.setBold(true);
  if (view.target_font.unit == FontUnit::kPoints) {
    font.setPointSize(view.target_font.value);
  } else {
    font.setPixelSize(view.target_font.value);
  }
  label->setFont(font);
  label->resize(view.target_size.width, view.target_size.height);
  // The text is cut to the size the view gives, measured in the very font just set. The table row
  // is found through the object name from MakeControls, so renaming the label would break the
  // lookup.
  label->setText(FromUtf8(ShownText(layout::Named(label->objectName().toStdString()), view,
                                    WidthIn(font), view.target_size.width)));
  // A screen reader reads the whole path, whatever fits the label.
  label->setAccessibleName(FromUtf8(view.target));
}

// DriveSelector blocks its signals while it is being filled, so showing a drive here does not come
// back through Handle as a choice.
void TForm1::ShowChooser(const ChooserView& chooser) {
  for (QWidget* widget : controls_) {
    if (auto* list = qobject_cast<DirectoryList*>(widget)) list->Show(chooser.list);
    if (auto* selector = qobject_cast<DriveSelector*>(widget)) {
      selector->Show(chooser.drives, chooser.drive);
    }
  }
}

void TForm1::PaintTargetNow() {
  for (const layout::Control& control : layout::kControls) {
    QWidget* label = Control(control.name);
    if (control.caption != layout::Caption::kTarget || label == nullptr) continue;
    ShowTarget(label, form_.View());
    // repaint() paints at once instead of waiting for the event loop, so the new target is seen
    // even while an action is still running.
    label->repaint();
  }
}

int TForm1::RowOf(const QObject* object) const {
  if (object == nullptr) return -1;
  const QVariant row = object->property(kRowProperty);
  // A missing property gives an invalid QVariant, whose toInt() would be 0, a valid row; the test
  // keeps the two apart.
  return row.isValid() ? row.toInt() : -1;
}

// Returning true ends the event here, and the widget never sees it. Objects without a row, and
// events whose row has no action, go on as usual.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  const int row = RowOf(watched);
  if (row < 0) return QWidget::eventFilter(watched, event);
  const layout::Control& control = layout::kControls[static_cast<std::size_t>(row)];
  switch (event->type()) {
    case QEvent::KeyPress: {
      // Enter presses the focused button, as Space does; Enter and Escape fold the window from the
      // about text and open the link. The folder list takes its own Enter.
      const auto* key = static_cast<QKeyEvent*>(event);
      const Action action = IsPlainEnter(*key)    ? control.enter
                            : IsPlainEscape(*key) ? control.escape
                                                  : Action::kNone;
      // The folder list reports Enter through FolderActivated together with the row it applies to,
      // which this filter does not know.
      if (action == Action::kNone || qobject_cast<DirectoryList*>(watched) != nullptr) break;
      auto* button = qobject_cast<QPushButton*>(watched);
      // Repeats from a held key and presses on a disabled button are swallowed without effect, so
      // holding Enter runs the action once.
      if (!key->isAutoRepeat() && (button == nullptr || button->isEnabled())) Handle(action);
      return true;
    }
    case QEvent::MouseButtonDblClick:
      if (control.double_click != Action::kNone &&
          static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
          qobject_cast<DirectoryList*>(watched) == nullptr) {
        Handle(control.double_click);
        return true;
      }
      break;
    case QEvent::MouseButtonRelease:
      // A QLabel has no clicked signal, so the release of the left button serves as the link's
      // click.
      if (control.kind == layout::Kind::kLink &&
          static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Handle(control.click);
        return true;
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Dragged by hand: the chooser may have come into view.
  if (!applying_) {
    Apply(form_.Resized(OuterSize()));
  } else {
    ShowOnlyWhatIsInView();
  }
}

void TForm1::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // A window manager tells the frame it puts around the window only once the window shows: the
  // window placed without it may stand out by the frame's thickness. The first time it is
  // known, the window is kept on the screen with it; later moves are the user's.
  if (!framed_ && frameGeometry() != geometry()) {
    // Set before KeepOnScreen, whose move() can bring on another moveEvent.
    framed_ = true;
    KeepOnScreen();
  }
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The window's close button and Apply's close() both arrive here, so form_ has the last word.
  // After a refusal the timer is left as it was, and answers still awaited keep being polled for.
  if (form_.CloseRequested() == FormLogic::CloseAnswer::kClose) {
    poll_.stop();
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace tarnwick
