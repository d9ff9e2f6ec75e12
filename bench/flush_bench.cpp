// What putting every copy on the disk costs: a copy to a new name as the program makes it (the
// file, then its folder entry, flushed before it counts as done) against the same copy left to
// reach the disk in the system's own time, in the same run, repetitions interleaved. A large
// copy shows what the flush adds to the writing; a small one, whose cost is mostly the flush,
// what a copy costs at the least.
// Usage: tarnwick_flush_bench --size=BYTES [Google Benchmark's flags]; 256 MiB by default.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "copy/byte_copy.h"
#include "ratio_reporter.h"

namespace tarnwick::bench {
namespace {

constexpr char kUnflushedName[] = "BM_CopyUnflushed";
constexpr char kFlushedName[] = "BM_CopyFlushed";

std::uint64_t source_bytes = 256 * kMebibyte;
ScratchFolder* scratch = nullptr;

// Each iteration copies to a name no file has yet; the copy is removed with the clock stopped.
void Copy(benchmark::State& state, bool flushed) {
  const std::string& source = SourceOfSize(*scratch, source_bytes);
  NoteRepetitionStart(state);
  int next_name = 0;
  for (auto _ : state) {
    const std::string destination = *scratch / ("copy-" + std::to_string(next_name++) + ".bin");
    const ByteCopyOutcome copy = CopyFileBytes(source, destination, {.skip_flush = !flushed});
    state.PauseTiming();
    ::unlink(destination.c_str());
    if (copy.result != CopyResult::kCompleted) {
      state.SkipWithError(
          ("copy to " + destination + " failed: " + (copy.reason ? copy.reason->Text() : ""))
              .c_str());
      break;
    }
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source_bytes));
}

void BM_CopyUnflushed(benchmark::State& state) { Copy(state, false); }
void BM_CopyFlushed(benchmark::State& state) { Copy(state, true); }

// Small copies are many to an iteration's worth of time; large ones a few.
void Configure(benchmark::internal::Benchmark* benchmark) {
  benchmark->Iterations(source_bytes < kMebibyte ? 200 : 4)
      ->Repetitions(12)
      ->UseRealTime()
      ->Unit(source_bytes < kMebibyte ? benchmark::kMicrosecond : benchmark::kMillisecond);
}

}  // namespace
}  // namespace tarnwick::bench

int main(int argc, char** argv) {
  using namespace tarnwick::bench;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--size=", 7) == 0) {
      source_bytes = std::strtoull(argv[i] + 7, nullptr, 10);
    } else {
      args.push_back(argv[i]);
    }
  }
  if (!InitializeInterleaved(static_cast<int>(args.size()), args.data())) return 1;
  Configure(benchmark::RegisterBenchmark(kUnflushedName, BM_CopyUnflushed));
  Configure(benchmark::RegisterBenchmark(kFlushedName, BM_CopyFlushed));

  ScratchFolder folder;
  scratch = &folder;
  return RunWithRatio("The flushed copy over the unflushed one (real time per copy of " +
                          std::to_string(source_bytes) + " bytes)",
                      kUnflushedName, kFlushedName);
}
