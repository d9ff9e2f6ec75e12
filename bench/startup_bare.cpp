// The floor for start-up: a Qt program that shows one empty widget and ends once it is on the
// screen. tarnwick_startup_window is timed against it. With --label the widget holds one line
// of text instead, which is what any window pays for text: the font database and a font.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>
#include <memory>

#include "quit_when_shown.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::unique_ptr<QWidget> window;
  if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
    window = std::make_unique<QLabel>("Select File to Copy");
  } else {
    window = std::make_unique<QWidget>();
  }
  window->show();
  tarnwick::bench::QuitWhenExposed quit(*window);
  return QApplication::exec();
}
