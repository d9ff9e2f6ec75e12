// Copies one file of a given size with CopySourceToTarget and prints the process's peak
// resident memory, so runs with different sizes show that a copy's memory does not follow the
// file's size. Run it under `/usr/bin/time -v` for a second opinion.
//
//   tarnwick_copy_memory SIZE_MIB
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "bench_support.h"

namespace tarnwick::bench {
namespace {

long PeakResidentKibibytes() {
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // kibibytes on Linux
}

int Run(std::uint64_t mebibytes) {
  const ScratchFolder scratch;
  const std::string source = scratch / "source.bin";
  const std::string destination = scratch / "copy.bin";
  WriteSourceFile(source, mebibytes * kMebibyte);
  const long before = PeakResidentKibibytes();

  QuietCopier copier;
  if (!copier.Copy(source, destination)) {
    std::fprintf(stderr, "copy failed: %s\n", copier.LastMessage().c_str());
    return 1;
  }
  const long after = PeakResidentKibibytes();

  const auto copied = std::filesystem::file_size(destination);
  if (copied != mebibytes * kMebibyte) {
    std::fprintf(stderr, "copy has %ju bytes\n", static_cast<std::uintmax_t>(copied));
    return 1;
  }
  std::printf("copied %ju MiB; peak resident memory %ld KiB before the copy, %ld KiB after\n",
              static_cast<std::uintmax_t>(mebibytes), before, after);
  return 0;
}

}  // namespace
}  // namespace tarnwick::bench

int main(int argc, char** argv) {
  char* end = nullptr;
  const unsigned long long mebibytes = argc == 2 ? std::strtoull(argv[1], &end, 10) : 0;
  if (argc != 2 || end == argv[1] || *end != '\0') {
    std::fprintf(stderr, "usage: %s SIZE_MIB\n", argv[0]);
    return 2;
  }
  try {
    return tarnwick::bench::Run(mebibytes);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
