/*
 * Runs one job in whichever process calls it, and turns jobs into text and back. A job reports
 * through `ready` at the point where it stops or waits; the two stopping jobs then sleep until
 * their process is killed, while the settings job asks `go` before it writes. WriteJob and ReadJob
 * must handle the same seven fields in the same order.
 */
#include "support/other_process.h"

#include <chrono>
#include <istream>
#include <ostream>
#include <thread>

#include "copy/byte_copy.h"
#include "settings/settings_file.h"

namespace tarnwick::testing {

namespace {

constexpr int kStopBeforeBlock = 4;

// Because this never returns, the caller's locals are not destroyed: no destructor tidies up
// before the kill.
[[noreturn]] void StopForGood() {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

}  // namespace

int RunOtherProcessJob(const OtherProcessJob& job, const std::function<void()>& ready,
                       const std::function<bool()>& go) {
  switch (job.kind) {
    case OtherProcessJob::Kind::kStoppedCopy: {
      int blocks = 0;
      const ByteCopyOptions options{
          .for_move = job.move,
          .write_block = [&](ReplacementFile& output, const char* data, std::size_t size) {
            // Counted before the test: calls 1, 2 and 3 write their blocks, call 4 reports and
            // sleeps with its block unwritten.
            if (++blocks == kStopBeforeBlock) {
              ready();
              StopForGood();
            }
            return output.Write(data, size);
          }};
      CopyFileBytes(job.source, job.destination, options);
      return 1;  // it was to stop before it ended
    }
    case OtherProcessJob::Kind::kStoppedReplacement: {
      ReplacementFile file(job.destination, job.temporary);
      if (!file.Open().Ok() || !file.WriteAll("half of it", 10).Ok()) return 1;
      ready();
      StopForGood();
    }
    case OtherProcessJob::Kind::kSettingsWrites: {
      ready();
      if (!go()) return 2;
      try {
        SettingsFile settings(job.destination);
        for (int i = 0; i < job.count; ++i) {
          settings.WriteSettingText(job.section, "Key" + std::to_string(i), std::to_string(i));
        }
      } catch (...) {
        return 1;
      }
      return 0;
    }
  }
  // Reached by a kind outside the enumerators, which the cast from a number in ReadJob lets
  // through.
  return 3;
}

void WriteJob(std::ostream& out, const OtherProcessJob& job) {
  out << static_cast<int>(job.kind) << '\n'
      << job.source << '\n'
      << job.destination << '\n'
      << job.move << '\n'
      << static_cast<int>(job.temporary) << '\n'
      << job.section << '\n'
      << job.count << '\n';
}

// Fields are split at line ends, so no value may hold one; an empty section travels as an empty
// line.
OtherProcessJob ReadJob(std::istream& in) {
  OtherProcessJob job;
  std::string line;
  const auto next = [&] {
    std::getline(in, line);
    return line;
  };
  job.kind = static_cast<OtherProcessJob::Kind>(std::stoi(next()));
  job.source = next();
  job.destination = next();
  job.move = next() == "1";
  job.temporary = static_cast<TemporaryFile>(std::stoi(next()));
  job.section = next();
  job.count = std::stoi(next());
  return job;
}

}  // namespace tarnwick::testing
