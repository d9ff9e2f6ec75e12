#include "ui/application.h"

#include <QIcon>

#include "app/version.h"
#include "platform/clock.h"
#include "platform/executable_location.h"
#include "ui/main_window.h"
#include "ui/qt_platform.h"

namespace tarnwick {

void SetApplicationMetadata() {
  QApplication::setApplicationName(kDescription);
  QApplication::setOrganizationName(kOrganization);
  QApplication::setApplicationVersion(kVersion);
  // Wayland compositors find the icon and name through the desktop entry of this name.
  QApplication::setDesktopFileName(kApplicationId);
  // No display name: Qt would append it to every window's title, message boxes included.
  QApplication::setWindowIcon(QIcon(":/tarnwick.svg"));
}

int RunTarnwick(const std::function<void(QWidget&)>& when_shown) {
  SetApplicationMetadata();
  QtMessageBoxes message_boxes;
  QtUrlOpener url_opener;
  SystemClock clock;
  ProcessExecutableLocation executable;
  TForm1 form1({.message_boxes = message_boxes,
                .url_opener = url_opener,
                .clock = clock,
                .locale = LocaleFormatsFrom(QLocale::system()),
                .executable = executable});
  form1.show();
  if (when_shown) when_shown(form1);
  return QApplication::exec();
}

}  // namespace tarnwick
