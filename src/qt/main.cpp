// Starts the one window and runs until it has closed; with no display to show it on, runs the
// scheduled copy without one.
#include <QApplication>

#include "app/command_line.h"
#include "qt/application.h"
#include "qt/display_probe.h"

int main(int argc, char** argv) {
  if (const auto status = tarnwick::AnswerCommandLine(argc, argv)) return *status;
  if (!tarnwick::DisplayReachable()) return tarnwick::RunTarnwickWithoutWindow();
  QApplication app(argc, argv);
  return tarnwick::RunTarnwick();
}
