#include "qt/application.h"

#include <QIcon>

#include "qt/copy_progress_painter.h"
#include "qt/main_window.h"
#include "qt/qt_platform.h"
#include "version.h"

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

int RunTarnwick(const ProgramServices& program, const std::function<void(QWidget&)>& when_shown) {
  SetApplicationMetadata();
  QtMessageBoxes message_boxes;
  QtOpenFileDialog open_file_dialog;
  QtUrlOpener url_opener;
  QtDriveList drives;
  CopyProgressPainter copy_progress;
  TForm1 form1(program.For({.message_boxes = message_boxes,
                            .open_file_dialog = open_file_dialog,
                            .url_opener = url_opener,
                            .drives = drives,
                            .copy_progress = &copy_progress}));
  form1.show();
  if (when_shown) when_shown(form1);
  return form1.Logic().ExitStatus(QApplication::exec());
}

}  // namespace tarnwick
