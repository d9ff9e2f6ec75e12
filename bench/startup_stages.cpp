// Where start-up goes: the steps of tarnwick_startup_window (or, with --bare or --label, of
// tarnwick_startup_bare) one by one, with the time since main began and the peak
// resident memory after each, then the mappings that hold the most resident memory at the end.
// Run it from a folder with a velmo.ini, like tarnwick_startup_window.
//
//   tarnwick_startup_stages [--bare | --label] [--mappings N]
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/drives_linux.h"
#include "platform/executable_location.h"
#include "qt/application.h"
#include "qt/copy_progress_painter.h"
#include "qt/main_window.h"
#include "qt/qt_platform.h"
#include "quit_when_shown.h"

namespace tarnwick::bench {
namespace {

// How long the process had run when main began: loading and relocating the libraries. The
// kernel records the start in clock ticks, so this is good to 10 ms only.
double MillisecondsBeforeMain() {
  std::ifstream stat("/proc/self/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), {});
  // Field 22 is the start in ticks since boot; the command name in field 2 may hold blanks, so
  // count from its closing parenthesis.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  for (int number = 3; number < 22; ++number) fields >> field;
  unsigned long long start_ticks = 0;
  fields >> start_ticks;
  timespec boot{};
  ::clock_gettime(CLOCK_BOOTTIME, &boot);
  return boot.tv_sec * 1e3 + boot.tv_nsec / 1e6 -
         start_ticks * 1e3 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Prints the time since main began and the peak resident memory so far.
void Stage(const char* name) {
  static const auto main_began = std::chrono::steady_clock::now();
  const std::chrono::duration<double, std::milli> since_main =
      std::chrono::steady_clock::now() - main_began;
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  std::fprintf(stderr, "%-34s %+7.1f ms  peak %6.1f MiB\n", name, since_main.count(),
               usage.ru_maxrss / 1024.0);
}

// Resident KiB per mapped file (anonymous memory and the heap under their own names).
void PrintMappings(int count) {
  std::ifstream smaps("/proc/self/smaps");
  std::map<std::string, long> resident;
  std::string line;
  std::string current;
  while (std::getline(smaps, line)) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string range, permissions, offset, device, inode, path;
    fields >> range >> permissions;
    if (range.find('-') != std::string::npos && permissions.size() == 4 && range.back() != ':') {
      fields >> offset >> device >> inode >> path;
      current = path.empty() ? "[anonymous]" : path;
    } else if (line.rfind("Rss:", 0) == 0) {
      resident[current] += std::strtol(line.c_str() + 4, nullptr, 10);
    }
  }
  std::vector<std::pair<long, std::string>> sorted;
  long total = 0;
  for (const auto& [name, kib] : resident) {
    sorted.emplace_back(kib, name);
    total += kib;
  }
  std::sort(sorted.rbegin(), sorted.rend());
  std::fprintf(stderr, "resident now: %.1f MiB\n", total / 1024.0);
  for (int i = 0; i < count && i < static_cast<int>(sorted.size()); ++i) {
    std::fprintf(stderr, "  %7ld KiB  %s\n", sorted[i].first, sorted[i].second.c_str());
  }
}

int Run(int argc, char** argv, bool bare, bool label, int mappings) {
  Stage("main");
  std::fprintf(stderr, "(the process had run %.0f ms before main)\n", MillisecondsBeforeMain());
  QApplication app(argc, argv);
  Stage("QApplication");
  std::unique_ptr<QWidget> window;
  QtMessageBoxes message_boxes;
  QtOpenFileDialog open_file_dialog;
  QtUrlOpener url_opener;
  SystemClock clock;
  ProcessExecutableLocation executable;
  MountedDriveList drives;
  CopyProgressPainter copy_progress;
  std::optional<ProgramServices> program;
  if (label) {
    window = std::make_unique<QLabel>("Select File to Copy");
  } else if (bare) {
    window = std::make_unique<QWidget>();
  } else {
    SetApplicationMetadata();
    Stage("names and icon");
    LocaleFormats locale = LocaleFormatsFrom(QLocale::system());
    Stage("locale");
    program.emplace(clock, std::move(locale), executable);
    window = std::make_unique<TForm1>(program->For({.message_boxes = message_boxes,
                                                    .open_file_dialog = open_file_dialog,
                                                    .url_opener = url_opener,
                                                    .drives = drives,
                                                    .copy_progress = &copy_progress}));
  }
  Stage(label ? "QLabel" : bare ? "QWidget" : "TForm1 (controls and FormCreate)");
  window->show();
  Stage("show");
  QuitWhenExposed quit(*window);
  QApplication::exec();
  Stage("exposed and painted");
  PrintMappings(mappings);
  return 0;
}

}  // namespace
}  // namespace tarnwick::bench

int main(int argc, char** argv) {
  bool bare = false;
  bool label = false;
  int mappings = 12;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--bare") == 0) bare = true;
    if (std::strcmp(argv[i], "--label") == 0) label = true;
    if (std::strcmp(argv[i], "--mappings") == 0 && i + 1 < argc) mappings = std::atoi(argv[++i]);
  }
  return tarnwick::bench::Run(argc, argv, bare, label, mappings);
}
