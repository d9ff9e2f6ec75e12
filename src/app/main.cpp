// Starts the one window and runs until it has closed.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "ui/application.h"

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
  if (const auto status = tarnwick::AnswerCommandLine(argc, argv)) return *status;
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "tarnwick: no display to show its window on (DISPLAY is not set); start it from "
                 "a desktop session, or under a virtual one: xvfb-run -a %s\n",
                 argv[0]);
    return 1;
  }
  QApplication app(argc, argv);
  return tarnwick::RunTarnwick();
}
