#include "qt/application.h"

#include <QIcon>
#include <algorithm>
#include <iostream>

#include "app/unattended.h"
#include "app/version.h"
#include "platform/clock.h"
#include "platform/executable_location.h"
#include "qt/copy_progress_painter.h"
#include "qt/main_window.h"
#include "qt/qt_platform.h"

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
  QtOpenFileDialog open_file_dialog;
  QtUrlOpener url_opener;
  SystemClock clock;
  ProcessExecutableLocation executable;
  QtDriveList drives;
  CopyProgressPainter copy_progress;
  const Services services{.message_boxes = message_boxes,
                          .open_file_dialog = open_file_dialog,
                          .url_opener = url_opener,
                          .clock = clock,
                          .locale = TimeLocaleFormats(),
                          .executable = executable,
                          .drives = drives,
                          .copy_progress = &copy_progress};
  TForm1 form1(services);
  const int startup_status = StartupExitStatus(form1.State(), executable);
  form1.show();
  if (when_shown) when_shown(form1);
  return std::max(QApplication::exec(), startup_status);
}

int RunTarnwickWithoutWindow() {
  const SystemClock clock;
  const ProcessExecutableLocation executable;
  return RunWithoutWindow(clock, TimeLocaleFormats(), executable, std::cerr);
}

}  // namespace tarnwick
