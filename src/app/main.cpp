// Starts the one window and runs until it has closed.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

#include "app/version.h"
#include "platform/clock.h"
#include "platform/executable_location.h"
#include "ui/main_window.h"
#include "ui/qt_platform.h"

namespace {

// Without a display Qt would abort with a message few people can act on.
bool HasDisplay() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "tarnwick: no display to show its window on (DISPLAY is not set); start it from "
                 "a desktop session, or under a virtual one: xvfb-run -a %s\n",
                 argv[0]);
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(tarnwick::kDescription);
  QApplication::setOrganizationName(tarnwick::kOrganization);
  QApplication::setApplicationVersion(tarnwick::kVersion);
  // No display name: Qt would append it to every window's title, message boxes included.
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
  return QApplication::exec();
}
