#include "ui/main_window.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QStringList>
#include <filesystem>

#include "app/error_guard.h"
#include "app/startup.h"
#include "app/version.h"
#include "commands/option_toggles.h"
#include "commands/selection.h"
#include "platform/path_text.h"

namespace tarnwick {

namespace {

constexpr int kWindowLeft = 278;
constexpr int kWindowTop = 106;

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
  QFont font;
  font.setFamilies({family, "Liberation Sans", "Arial", "DejaVu Sans"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixel_size);
  return font;
}

// A button shows its text as it is: "&" is a character, not a shortcut mark.
QString ButtonText(const std::string& text) {
  return QString::fromStdString(text).replace("&", "&&");
}

// The process's current folder; one that no longer exists gives way to the root.
std::string StartFolder() {
  std::error_code error;
  auto folder = std::filesystem::current_path(error);
  if (!error) return folder.string();
  std::filesystem::current_path("/", error);
  return "/";
}

QSize ClientSize(int outer_width, int outer_height) {
  return {outer_width - kFrameWidth, outer_height - kFrameHeight};
}

}  // namespace

TForm1::TForm1(WindowServices services, QWidget* parent)
    : QWidget(parent),
      state_(StartFolder()),
      qt_open_file_dialog_(this),
      open_file_dialog_(services.open_file_dialog != nullptr ? *services.open_file_dialog
                                                             : qt_open_file_dialog_),
      url_opener_(services.url_opener),
      copy_progress_(this),
      platform_{.message_boxes = services.message_boxes,
                .clock = services.clock,
                .locale = std::move(services.locale),
                .executable = services.executable,
                .copy_progress = &copy_progress_},
      copy_(state_, platform_) {
  setObjectName("Form1");
  injected_drive_selector_.reset(services.drive_selector);
  BuildControls();
  state_.SetView(this);
  open_dialog_request_.filter_name = kOpenDialogFilterName;
  Handle([this] { FormCreate(state_, copy_, platform_, open_dialog_request_); });
}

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
  label1_->setTextFormat(Qt::PlainText);
  label1_->setAlignment(Qt::AlignCenter);
  label1_->setToolTip("Click To Button to Select Target Folder");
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
  if (dir_ != nullptr) return;
  if (injected_drive_selector_ != nullptr) {
    drive_combo_box1_ = injected_drive_selector_.release();
    drive_combo_box1_->setParent(panel1_);
  } else {
    drive_combo_box1_ = new DriveSelector(panel1_);
  }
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
  memo1_->viewport()->installEventFilter(this);

  setTabOrder(button5_, dir_);
  setTabOrder(dir_, drive_combo_box1_);
  setTabOrder(drive_combo_box1_, button6_);
  setTabOrder(button6_, memo1_);

  connect(drive_combo_box1_, &DriveSelector::VolumeChosen, this, &TForm1::DriveComboBox1Change);
  connect(dir_, &DirectoryList::FolderActivated, this,
          [this](const QString& folder, bool by_double_click) {
            if (by_double_click) {
              DirDblClick(folder);
            } else {
              Handle([this, &folder] { state_.MoveChooserFolder(folder.toStdString()); });
            }
          });

  for (QWidget* control : {static_cast<QWidget*>(drive_combo_box1_), static_cast<QWidget*>(dir_),
                           static_cast<QWidget*>(memo1_)}) {
    control->show();
  }
}

void TForm1::Handle(const std::function<void()>& handler) {
  // A handler runs to completion before the next one starts.
  if (handling_) return;
  handling_ = true;
  // The state holds the size the window has now, which the user may have dragged it to, so a
  // handler's new size takes effect even when it equals the last one set.
  state_.SetWindowWidth(width() + kFrameWidth);
  state_.SetWindowHeight(height() + kFrameHeight);
  applied_client_size_ = size();
  RunGuarded(platform_.message_boxes, kApplicationTitle, handler);
  handling_ = false;
  Render();
  if (close_pending_) {
    close_pending_ = false;
    close();
  }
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
  QFont font = SansFont("MS Sans Serif", 16);
  font.setBold(true);
  const FontSize size = state_.TargetFontSize();
  if (size.unit == FontUnit::kPoints) {
    font.setPointSize(size.value);
  } else {
    font.setPixelSize(size.value);
  }
  label1_->setFont(font);
  label1_->resize(state_.TargetLabelWidth(), state_.TargetLabelHeight());
  label1_->setText(DisplayForm(QString::fromStdString(state_.TargetText()), QFontMetrics(font),
                               state_.TargetLabelWidth()));
}

void TForm1::RepaintTargetNow() {
  RenderTarget();
  label1_->repaint();
}

QString TForm1::DisplayForm(const QString& path, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(path) <= width) return path;
  // Leading folders give way to "..." one at a time; the root and the last name stay.
  const QChar separator(kPreferredSeparator);
  const bool rooted = path.startsWith(separator);
  QStringList parts = path.split(separator, Qt::SkipEmptyParts);
  const QString root = rooted ? QString(separator) : QString();
  while (parts.size() > 1) {
    parts.removeFirst();
    const QString candidate = root + "..." + separator + parts.join(separator);
    if (metrics.horizontalAdvance(candidate) <= width) return candidate;
  }
  return metrics.elidedText(path, Qt::ElideLeft, width);
}

void TForm1::Button1Click() {
  Handle([this] { copy_.Button1Click(); });
}

void TForm1::Button2Click() {
  Handle([this] { ::tarnwick::Button2Click(state_, open_file_dialog_, open_dialog_request_); });
}

void TForm1::Button3Click() {
  Handle([this] { ::tarnwick::Button3Click(state_); });
}

void TForm1::Button4Click() {
  Handle([this] { ::tarnwick::Button4Click(state_, platform_.executable); });
}

void TForm1::Button5Click() {
  Handle([this] { ::tarnwick::Button5Click(state_, platform_.executable); });
}

void TForm1::Button6Click() {
  Handle([this] { ::tarnwick::Button6Click(state_, platform_.executable); });
}

void TForm1::DriveComboBox1Change(const QString& folder) {
  Handle([this, &folder] {
    state_.MoveChooserFolder(folder.toStdString());  // a failure skips the change event
    ::tarnwick::DriveComboBox1Change(state_);
  });
}

void TForm1::DirDblClick(const QString& folder) {
  Handle([this, &folder] {
    ::tarnwick::DirDblClick(state_);
    state_.MoveChooserFolder(folder.toStdString());
  });
}

void TForm1::Panel2DblClick() {
  Handle([this] { ::tarnwick::Panel2DblClick(state_); });
}

void TForm1::Memo1DblClick() {
  Handle([this] { ::tarnwick::Memo1DblClick(state_); });
}

void TForm1::Label1DblClick() {
  Handle([this] { ::tarnwick::Label1DblClick(state_); });
}

void TForm1::URLlabelClick() {
  Handle([this] { ::tarnwick::URLlabelClick(url_opener_, url_label_->text().toStdString()); });
}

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
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (handling_) {
    // A close during a copy waits until the copy has returned.
    close_pending_ = true;
    event->ignore();
    return;
  }
  handling_ = true;
  const bool may_close = CloseRequested(state_, platform_);
  handling_ = false;
  if (may_close) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace tarnwick
