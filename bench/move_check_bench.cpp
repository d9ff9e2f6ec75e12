// What a move's check costs: a move of a 1 GiB file (copy, flush, delete the source) with the
// copy read back from the disk and compared with the source before the source goes, against the
// same move without that check, in the same run. The source is in the page cache at the start
// of each move, as a file just written by the program that made it is.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "copy/byte_copy.h"
#include "ratio_reporter.h"

namespace tarnwick::bench {
namespace {

constexpr std::uint64_t kSourceBytes = 1024 * kMebibyte;
constexpr char kUncheckedName[] = "BM_MoveUnchecked";
constexpr char kCheckedName[] = "BM_MoveChecked";

ScratchFolder* scratch = nullptr;

// Reads the whole file, so it is in the page cache.
bool ReadWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::vector<char> buffer(kMebibyte);
  ssize_t got = 0;
  while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) {
  }
  ::close(fd);
  return got == 0;
}

// Each iteration moves the source to the destination; with the clock stopped the destination is
// renamed back and read once, ready for the next.
void Move(benchmark::State& state, bool checked) {
  const std::string& source = SourceOfSize(*scratch, kSourceBytes);
  const std::string destination = *scratch / "moved.bin";
  if (!ReadWhole(source)) state.SkipWithError("cannot read the source");
  NoteRepetitionStart(state);
  for (auto _ : state) {
    const ByteCopyOutcome copy =
        CopyFileBytes(source, destination, {.for_move = true, .skip_move_check = !checked});
    const bool moved =
        copy.result == CopyResult::kCompleted && !copy.keep_source &&
        RemoveFileIfUnchanged(source, *copy.source).result == RemoveOutcome::Result::kRemoved;
    state.PauseTiming();
    if (!moved || std::rename(destination.c_str(), source.c_str()) != 0 || !ReadWhole(source)) {
      state.SkipWithError("the move failed");
      break;
    }
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kSourceBytes));
}

void BM_MoveUnchecked(benchmark::State& state) { Move(state, false); }
void BM_MoveChecked(benchmark::State& state) { Move(state, true); }

void Configure(benchmark::internal::Benchmark* benchmark) {
  benchmark->Iterations(1)->Repetitions(8)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_MoveUnchecked)->Apply(Configure);
BENCHMARK(BM_MoveChecked)->Apply(Configure);

}  // namespace
}  // namespace tarnwick::bench

int main(int argc, char** argv) {
  if (!tarnwick::bench::InitializeInterleaved(argc, argv)) return 1;

  tarnwick::bench::ScratchFolder scratch;
  tarnwick::bench::scratch = &scratch;
  return tarnwick::bench::RunWithRatio(
      "The checked move over the unchecked one (real time per move of 1 GiB)",
      tarnwick::bench::kUncheckedName, tarnwick::bench::kCheckedName);
}
