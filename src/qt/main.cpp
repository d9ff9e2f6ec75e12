// Starts the one window and runs until it has closed; with no display to show it on, runs the
// scheduled copy without one.
#include <QApplication>
#include <iostream>

#include "app/command_line.h"
#include "app/unattended.h"
#include "platform/clock.h"
#include "platform/executable_location.h"
#include "qt/application.h"
#include "qt/display_probe.h"
#include "qt/qt_platform.h"

int main(int argc, char** argv) {
  using namespace tarnwick;
  if (const auto status = AnswerCommandLine(argc, argv)) return *status;
  const SystemClock clock;
  const ProcessExecutableLocation executable;
  const ProgramServices program(clock, TimeLocaleFormats(), executable);
  if (!DisplayReachable()) return RunWithoutWindow(program, std::cerr);
  QApplication app(argc, argv);
  return RunTarnwick(program);
}
