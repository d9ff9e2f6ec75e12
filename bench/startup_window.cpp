// The program's own start-up, ending once its window is on the screen: the same function
// src/qt/main.cpp runs, plus the exit. Run it from a folder that holds a velmo.ini, as the
// program itself would be.
#include <QApplication>
#include <memory>

#include "platform/clock.h"
#include "platform/executable_location.h"
#include "qt/application.h"
#include "qt/qt_platform.h"
#include "quit_when_shown.h"

int main(int argc, char** argv) {
  using namespace tarnwick;
  const SystemClock clock;
  const ProcessExecutableLocation executable;
  const ProgramServices program(clock, TimeLocaleFormats(), executable);
  QApplication app(argc, argv);
  std::unique_ptr<bench::QuitWhenExposed> quit;
  return RunTarnwick(program, [&quit](QWidget& window) {
    quit = std::make_unique<bench::QuitWhenExposed>(window);
  });
}
