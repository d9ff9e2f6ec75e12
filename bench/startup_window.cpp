// The program's own start-up, ending once its window is on the screen: the same function
// src/app/main.cpp runs, plus the exit. Run it from a folder that holds a velmo.ini, as the
// program itself would be.
#include <QApplication>
#include <memory>

#include "quit_when_shown.h"
#include "qt/application.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::unique_ptr<tarnwick::bench::QuitWhenExposed> quit;
  return tarnwick::RunTarnwick([&quit](QWidget& window) {
    quit = std::make_unique<tarnwick::bench::QuitWhenExposed>(window);
  });
}
