#include "qt/application.h"

#include <QIcon>
#include <QSessionManager>

#include "platform/drives_linux.h"
#include "qt/copy_progress_painter.h"
#include "qt/main_window.h"
#include "qt/qt_platform.h"
#include "qt/stop_requests.h"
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
  MountedDriveList drives;
  CopyProgressPainter copy_progress;
  TForm1 form1(program.For({.message_boxes = message_boxes,
                            .open_file_dialog = open_file_dialog,
                            .url_opener = url_opener,
                            .drives = drives,
                            .copy_progress = &copy_progress}));
  message_boxes.SetOwner(&form1);
  open_file_dialog.SetOwner(&form1);
  copy_progress.SetOwner(&form1);

  // The end of the session, and a stop request between actions, save what a close saves.
  StopRequests stop_requests;
  form1.Logic().SetActionWatcher(&stop_requests);
  QObject::connect(&stop_requests, &StopRequests::Requested, &form1, [&form1, &stop_requests] {
    form1.Logic().SessionEnds();
    stop_requests.EndAsTheSignalWould();
  });
  QObject::connect(
      qApp, &QGuiApplication::commitDataRequest, &form1,
      [&form1](QSessionManager&) { form1.Logic().SessionEnds(); }, Qt::DirectConnection);

  form1.show();
  if (when_shown) when_shown(form1);
  const int status = form1.Logic().ExitStatus(QApplication::exec());
  form1.Logic().SetActionWatcher(nullptr);
  return status;
}

}  // namespace tarnwick
