/*
 * Carries the program's requests for message boxes, a file choice, an opened address and locale
 * conventions over to Qt, turning std::string into QString and back at this border. Show and Ask
 * both go through RunBox; like the file dialog, they ask OwnerOf for a parent at the moment of
 * showing, so they follow the window as it appears. Boxes and dialog run a nested event loop and
 * return only once closed. For dates and times, the environment gives a locale name, the name a
 * QLocale, and that the LocaleFormats.
 */
#include "qt/qt_platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QUrl>

namespace tarnwick {

namespace {

QMessageBox::Icon IconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kInformation:
      return QMessageBox::Information;
    case MessageIcon::kWarning:
      return QMessageBox::Warning;
    case MessageIcon::kError:
      return QMessageBox::Critical;
    case MessageIcon::kQuestion:
      return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// A box over the window it belongs to, but centred on the screen as every box of the program is.
class CentredBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);  // sizes the box
    if (const QScreen* screen = this->screen()) {
      // move() places the top-left corner, so half the box is taken off the centre of the work
      // area: 1920x1040 at the origin has its centre at (959, 519), a 400x200 box at (199, 99), so
      // the box goes to (760, 420).
      move(screen->availableGeometry().center() - rect().center());
    }
  }
};

// The window a box belongs to: the program's, once it shows.
QWidget* OwnerOf(const QPointer<QWidget>& owner) {
  // A QPointer turns null when its widget is destroyed, so a window already gone counts as no
  // owner.
  return owner != nullptr && owner->isVisible() ? owner.data() : nullptr;
}

int RunBox(const Message& message, QMessageBox::StandardButtons buttons, QWidget* owner) {
  CentredBox box(IconOf(message.icon), QString::fromStdString(message.caption),
                 QString::fromStdString(message.text), buttons, owner);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  // Only a question has a No button; for a box with OK alone the message's default answer is not
  // looked at.
  if (buttons.testFlag(QMessageBox::No)) {
    box.setDefaultButton(message.default_answer == Answer::kNo ? QMessageBox::No
                                                               : QMessageBox::Yes);
  }
  const int answer = box.exec();
  // The window it stood over takes the keyboard again, with the focus where it was, whatever
  // the desktop would otherwise make active.
  if (owner != nullptr) owner->activateWindow();
  return answer;
}

}  // namespace

void QtMessageBoxes::Show(const Message& message) {
  RunBox(message, QMessageBox::Ok, OwnerOf(owner_));
}

bool QtMessageBoxes::Ask(const Message& message) {
  // Escape on a Yes/No box counts as No in Qt, so only Yes gives true.
  return RunBox(message, QMessageBox::Yes | QMessageBox::No, OwnerOf(owner_)) == QMessageBox::Yes;
}

std::optional<std::string> QtOpenFileDialog::ChooseFile(const OpenFileRequest& request) {
  QFileDialog dialog(OwnerOf(owner_), QString::fromStdString(request.title),
                     QString::fromStdString(request.initial_folder),
                     QString::fromStdString(request.filter_name) + " (*)");
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // The test for an empty list also guards constFirst() below.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst().toStdString();
}

void QtUrlOpener::OpenUrl(const std::string& address) {
  // StrictMode makes a malformed address an invalid QUrl instead of letting Qt repair it. The
  // result of the opening is dropped.
  QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
}

QString TimeLocaleName(const QString& lc_all, const QString& lc_time, const QString& lang) {
  for (const QString& value : {lc_all, lc_time, lang}) {
    if (!value.isEmpty()) return value;
  }
  return "C";
}

LocaleFormats TimeLocaleFormats() {
  return LocaleFormatsFrom(
      QLocale(TimeLocaleName(qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_TIME"),
                             qEnvironmentVariable("LANG"))));
}

LocaleFormats LocaleFormatsFrom(const QLocale& locale) {
  LocaleFormats formats;
  if (locale.language() == QLocale::C) return formats;

  formats.short_date_pattern = locale.dateFormat(QLocale::ShortFormat).toStdString();
  QString time = locale.timeFormat(QLocale::LongFormat);
  time.remove(QRegularExpression("'[^']*'"));  // quoted text is no pattern letter
  // "HH:mm:ss" has a second H after the first, hence a leading zero. "h:mm:ss AP" has none, and
  // its A makes a twelve-hour clock. In "AP h:mm" the marker at 0 comes before the hour at 3.
  const qsizetype hour = time.indexOf(QRegularExpression("[hH]"));
  const qsizetype marker = time.indexOf(QRegularExpression("[aA]"));
  formats.hour_leading_zero = hour >= 0 && hour + 1 < time.size() && time[hour + 1] == time[hour];
  formats.twelve_hour_clock = marker >= 0;
  formats.marker_before_hour = marker >= 0 && hour >= 0 && marker < hour;
  formats.am_marker = locale.amText().toStdString();
  formats.pm_marker = locale.pmText().toStdString();
  for (int month = 1; month <= 12; ++month) {
    formats.short_month_names[month - 1] =
        locale.monthName(month, QLocale::ShortFormat).toStdString();
    formats.long_month_names[month - 1] =
        locale.monthName(month, QLocale::LongFormat).toStdString();
  }
  for (int day = 1; day <= 7; ++day) {  // Qt counts from Monday, the names from Sunday
    // Sunday is day 7, and 7 % 7 puts it at index 0; Monday to Saturday keep 1 to 6.
    formats.short_day_names[day % 7] = locale.dayName(day, QLocale::ShortFormat).toStdString();
    formats.long_day_names[day % 7] = locale.dayName(day, QLocale::LongFormat).toStdString();
  }
  return formats;
}

}  // namespace tarnwick
