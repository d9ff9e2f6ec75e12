// How much the copy command costs over the least a 2048-byte block copy can do: the same file
// copied by CopySourceToTarget and by a bare read/write loop, in the same run, repetitions of
// the two interleaved so that a busy neighbour or a warming disk affects both.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "copy/byte_copy.h"

namespace tarnwick::bench {
namespace {

constexpr std::uint64_t kSourceBytes = 256 * kMebibyte;
constexpr char kPlainLoopName[] = "BM_PlainLoop";
constexpr char kCommandName[] = "BM_CopySourceToTarget";

ScratchFolder* scratch = nullptr;

// Made on first use, so listing the benchmarks writes nothing.
const std::string& SourceFile() {
  static const std::string path = [] {
    std::string source = *scratch / "source.bin";
    WriteSourceFile(source, kSourceBytes);
    return source;
  }();
  return path;
}

// What any copy to a new name has to do: no temporary file, no rename, no flush.
bool PlainLoopCopy(const std::string& source, const std::string& destination) {
  const int input = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (input < 0) return false;
  const int output = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (output < 0) {
    ::close(input);
    return false;
  }
  bool ok = true;
  char buffer[kCopyBlockSize];
  for (;;) {
    const ssize_t got = ::read(input, buffer, sizeof buffer);
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    if (::write(output, buffer, static_cast<std::size_t>(got)) != got) {
      ok = false;
      break;
    }
  }
  ::close(input);
  return ::close(output) == 0 && ok;
}

// Each iteration copies to a name no file has yet; the copy is removed with the clock stopped.
template <typename CopyFunction>
void CopyToNewNames(benchmark::State& state, const char* stem, CopyFunction copy) {
  const std::string& source = SourceFile();
  int next_name = 0;
  for (auto _ : state) {
    const std::string destination = *scratch / (stem + std::to_string(next_name++) + ".bin");
    const bool copied = copy(source, destination);
    state.PauseTiming();
    ::unlink(destination.c_str());
    if (!copied) {
      state.SkipWithError(("copy to " + destination + " failed").c_str());
      break;
    }
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kSourceBytes));
}

void BM_PlainLoop(benchmark::State& state) { CopyToNewNames(state, "plain-", PlainLoopCopy); }

void BM_CopySourceToTarget(benchmark::State& state) {
  QuietCopier copier;
  CopyToNewNames(state, "command-", [&copier](const std::string& from, const std::string& to) {
    return copier.Copy(from, to);
  });
}

// A handful of iterations is seconds of copying; the repetitions show the spread.
void Configure(benchmark::internal::Benchmark* benchmark) {
  benchmark->Iterations(4)->Repetitions(12)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PlainLoop)->Apply(Configure);
BENCHMARK(BM_CopySourceToTarget)->Apply(Configure);

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Passes everything to the reporter --benchmark_format asked for, and at the end prints the
// command's time over the plain loop's.
class RatioReporter final : public benchmark::BenchmarkReporter {
 public:
  explicit RatioReporter(BenchmarkReporter* display) : display_(display) {}

  bool ReportContext(const Context& context) override { return display_->ReportContext(context); }

  void ReportRuns(const std::vector<Run>& runs) override {
    display_->ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
      }
    }
  }

  void Finalize() override {
    display_->Finalize();
    const auto plain = times_.find(kPlainLoopName);
    const auto command = times_.find(kCommandName);
    if (plain == times_.end() || command == times_.end()) return;
    const double plain_median = Median(plain->second);
    const double command_median = Median(command->second);
    const double plain_best = *std::min_element(plain->second.begin(), plain->second.end());
    const double command_best = *std::min_element(command->second.begin(), command->second.end());
    char line[200];
    std::ostream& out = GetErrorStream();
    out << "\nCopySourceToTarget over the plain loop (real time per copy of "
        << kSourceBytes / kMebibyte << " MiB):\n";
    std::snprintf(line, sizeof line, "  median %.1f ms over %.1f ms: ratio %.3f (%+.1f%%)\n",
                  command_median, plain_median, command_median / plain_median,
                  (command_median / plain_median - 1) * 100);
    out << line;
    std::snprintf(line, sizeof line, "  best   %.1f ms over %.1f ms: ratio %.3f (%+.1f%%)\n",
                  command_best, plain_best, command_best / plain_best,
                  (command_best / plain_best - 1) * 100);
    out << line;
  }

 private:
  std::unique_ptr<BenchmarkReporter> display_;
  std::map<std::string, std::vector<double>> times_;
};

}  // namespace
}  // namespace tarnwick::bench

int main(int argc, char** argv) {
  // Interleaved repetitions unless the command line says otherwise; later flags win.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int arg_count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&arg_count, args.data());
  if (benchmark::ReportUnrecognizedArguments(arg_count, args.data())) return 1;

  tarnwick::bench::ScratchFolder scratch;
  tarnwick::bench::scratch = &scratch;
  tarnwick::bench::RatioReporter reporter(benchmark::CreateDefaultDisplayReporter());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
