// How much the copy command costs over the least a 2048-byte block copy can do: the same file
// copied by CopySourceToTarget and by a bare read/write loop, in the same run, repetitions of
// the two interleaved so that a busy neighbour or a warming disk affects both.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "bench_support.h"
#include "copy/byte_copy.h"
#include "ratio_reporter.h"

namespace tarnwick::bench {
namespace {

constexpr std::uint64_t kSourceBytes = 256 * kMebibyte;
constexpr char kPlainLoopName[] = "BM_PlainLoop";
constexpr char kCommandName[] = "BM_CopySourceToTarget";

ScratchFolder* scratch = nullptr;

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
  const std::string& source = SourceOfSize(*scratch, kSourceBytes);
  NoteRepetitionStart(state);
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

}  // namespace
}  // namespace tarnwick::bench

int main(int argc, char** argv) {
  if (!tarnwick::bench::InitializeInterleaved(argc, argv)) return 1;

  tarnwick::bench::ScratchFolder scratch;
  tarnwick::bench::scratch = &scratch;
  return tarnwick::bench::RunWithRatio(
      "CopySourceToTarget over the plain loop (real time per copy of " +
          std::to_string(tarnwick::bench::kSourceBytes / tarnwick::bench::kMebibyte) + " MiB)",
      tarnwick::bench::kPlainLoopName, tarnwick::bench::kCommandName);
}
