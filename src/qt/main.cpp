// Starts the one window and runs until it has closed; with no display to show it on, runs the
// scheduled copy without one, and tells the desktop when that run did not end well.
#include <QApplication>
#include <iostream>

#include "app/command_line.h"
#include "app/failure_notice.h"
#include "app/unattended.h"
#include "platform/clock.h"
#include "platform/executable_location.h"
#include "qt/application.h"
#include "qt/desktop_notification.h"
#include "qt/display_probe.h"
#include "qt/qt_platform.h"

int main(int argc, char** argv) {
  using namespace tarnwick;
  const CommandLine command_line = ParseCommandLine(argc, argv);
  if (const auto status = AnswerCommandLine(command_line)) return *status;
  const SystemClock clock;
  const ProcessExecutableLocation executable;
  const ProgramServices program(clock, TimeLocaleFormats(), executable, command_line.settings_file);
  if (!DisplayReachable()) {
    WorstMessage worst;
    const int status = RunWithoutWindow(program, std::cerr, &worst);
    if (const auto notice = worst.NoticeFor(status, program.Settings().Open().Path())) {
      PostDesktopNotification(*notice);
    }
    return status;
  }
  // The arguments are the program's own: none of them is for Qt.
  int qt_argc = 1;
  QApplication app(qt_argc, argv);
  return RunTarnwick(program);
}
