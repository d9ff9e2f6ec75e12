// The program's own start-up, ending once its window is on the screen: what src/app/main.cpp
// does, the same services and the same window, plus the exit. Run it from a folder that holds a
// velmo.ini, as the program itself would be.
#include <QApplication>
#include <QIcon>

#include "app/version.h"
#include "platform/clock.h"
#include "platform/executable_location.h"
#include "quit_when_shown.h"
#include "ui/main_window.h"
#include "ui/qt_platform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(tarnwick::kDescription);
  QApplication::setOrganizationName(tarnwick::kOrganization);
  QApplication::setApplicationVersion(tarnwick::kVersion);
  QApplication::setApplicationDisplayName(tarnwick::kApplicationTitle);
  QApplication::setWindowIcon(QIcon(":/tarnwick.svg"));

  tarnwick::QtMessageBoxes message_boxes;
  tarnwick::QtUrlOpener url_opener;
  tarnwick::SystemClock clock;
  tarnwick::ProcessExecutableLocation executable;
  tarnwick::TForm1 form1({.message_boxes = message_boxes,
                          .url_opener = url_opener,
                          .clock = clock,
                          .locale = tarnwick::LocaleFormatsFrom(QLocale::system()),
                          .executable = executable});
  form1.show();
  tarnwick::bench::QuitWhenExposed quit(form1);
  return QApplication::exec();
}
