// Filling the folder chooser's list for a folder of 100,000 subfolders, against the least that
// takes: reading the folder with std::filesystem::directory_iterator and sorting the names with
// std::sort. Same folder, same run, repetitions interleaved.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <QApplication>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "chooser/folder_questions.h"
#include "qt/directory_list.h"
#include "ratio_reporter.h"

namespace tarnwick::bench {
namespace {

constexpr int kSubfolderCount = 100'000;
constexpr char kIteratorSortName[] = "BM_DirectoryIteratorSort";
constexpr char kShowFolderName[] = "BM_ShowFolder";

ScratchFolder* scratch = nullptr;

std::uint64_t NextNoise(std::uint64_t& noise) {  // xorshift64
  noise ^= noise << 13;
  noise ^= noise >> 7;
  noise ^= noise << 17;
  return noise;
}

// Names such as a person's folders have: mixed letter case, digits, a space or a dash, of
// varied length; the number at the end keeps them apart.
std::string SubfolderName(int number, std::uint64_t& noise) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -_";
  std::string name;
  const int length = 4 + static_cast<int>(NextNoise(noise) % 12);
  for (int i = 0; i < length; ++i) name += kLetters[NextNoise(noise) % (sizeof kLetters - 1)];
  if (name.front() == ' ') name.front() = 'x';
  return name + "." + std::to_string(number);
}

// Made on first use, so listing the benchmarks makes nothing.
const std::string& BigFolder() {
  static const std::string path = [] {
    std::string folder = *scratch / "big";
    if (::mkdir(folder.c_str(), 0755) != 0) throw std::runtime_error("cannot make " + folder);
    std::uint64_t noise = 0x9e3779b97f4a7c15u;
    for (int i = 0; i < kSubfolderCount; ++i) {
      const std::string subfolder = folder + "/" + SubfolderName(i, noise);
      if (::mkdir(subfolder.c_str(), 0755) != 0) {
        throw std::runtime_error("cannot make " + subfolder);
      }
    }
    // A few files among them, which neither side lists.
    for (int i = 0; i < 100; ++i) std::ofstream(folder + "/file" + std::to_string(i) + ".txt");
    return folder;
  }();
  return path;
}

std::vector<std::string> IterateAndSort(const std::string& folder) {
  std::vector<std::string> names;
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(folder)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Each repetition starts with one fill outside the clock: the first fill of a process spends
// much of its time growing the heap, and a repetition should not depend on which side ran first.
void BM_DirectoryIteratorSort(benchmark::State& state) {
  const std::string& folder = BigFolder();
  NoteRepetitionStart(state);
  std::size_t count = IterateAndSort(folder).size();
  for (auto _ : state) {
    const std::vector<std::string> names = IterateAndSort(folder);
    count = names.size();
    benchmark::DoNotOptimize(names.data());
  }
  state.counters["subfolders"] = static_cast<double>(count);
}

// The folder listed as the chooser asks its drive, then shown.
void ShowFolder(DirectoryList& list, const std::string& folder) {
  FolderAnswer answer = AnswerOf({.purpose = FolderQuestion::Purpose::kList, .folder = folder});
  list.Show(std::make_shared<const FolderList>(
      folder, std::make_shared<const std::vector<std::string>>(std::move(answer.subfolders))));
}

void BM_ShowFolder(benchmark::State& state) {
  const std::string folder = BigFolder();
  // Shown at the size it has in the window, so scrolling to the shown folder does real work. Each
  // fill replaces the previous one, as moving from folder to folder does.
  DirectoryList list;
  list.setGeometry(0, 0, 133, 153);
  list.show();
  QApplication::processEvents();
  ShowFolder(list, folder);
  NoteRepetitionStart(state);
  for (auto _ : state) {
    ShowFolder(list, folder);
  }
  const int rows = list.model()->rowCount();
  int subfolders = 0;
  while (subfolders < rows && list.FolderAt(subfolders).toStdString() != folder) ++subfolders;
  state.counters["subfolders"] = static_cast<double>(rows - subfolders - 1);
  if (rows - subfolders - 1 != kSubfolderCount) state.SkipWithError("the list is incomplete");
}

void Configure(benchmark::internal::Benchmark* benchmark) {
  benchmark->Iterations(3)->Repetitions(20)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_DirectoryIteratorSort)->Apply(Configure);
BENCHMARK(BM_ShowFolder)->Apply(Configure);

}  // namespace
}  // namespace tarnwick::bench

int main(int argc, char** argv) {
  if (!tarnwick::bench::InitializeInterleaved(argc, argv)) return 1;
  // No window system needed unless the caller names one.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  tarnwick::bench::ScratchFolder scratch;
  tarnwick::bench::scratch = &scratch;
  return tarnwick::bench::RunWithRatio(
      "ShowFolder over directory_iterator and std::sort (real time per fill of " +
          std::to_string(tarnwick::bench::kSubfolderCount) + " subfolders)",
      tarnwick::bench::kIteratorSortName, tarnwick::bench::kShowFolderName);
}
