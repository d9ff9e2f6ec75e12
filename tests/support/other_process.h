// Work done by another process, for what one process cannot show: a copy killed halfway, two
// programs writing one settings file at once.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/replacement_file.h"

namespace tarnwick::testing {

struct OtherProcessJob {
  enum class Kind {
    // Copies `source` to `destination` (a move when `move`) and stops for good just before it
    // writes the fourth block.
    kStoppedCopy,
    // Writes ten bytes through a ReplacementFile of `destination` made with `temporary`, and
    // stops for good.
    kStoppedReplacement,
    // Once told to go, writes Key0=0, Key1=1, ... up to `count` keys into `section` of the
    // settings file `destination`, one write at a time.
    kSettingsWrites,
  };
  Kind kind = Kind::kStoppedCopy;
  std::string source = {};
  std::string destination = {};
  bool move = false;
  TemporaryFile temporary = TemporaryFile::kUnnamedWherePossible;
  std::string section = {};
  int count = 0;
};

// Runs `job` in this process: `ready` is called where it stops or waits, `go` waits until it
// may go on (false: never). Returns 0 when the job did all it had to.
int RunOtherProcessJob(const OtherProcessJob& job, const std::function<void()>& ready,
                       const std::function<bool()>& go);

// How a job travels to a helper program: one field a line.
void WriteJob(std::ostream& out, const OtherProcessJob& job);
OtherProcessJob ReadJob(std::istream& in);

// Runs a job in another process, which is killed, if it still runs, when this goes: a fork on
// Linux, a helper program (tarnwick_test_helper.exe beside the tests) on Windows.
class OtherProcess {
 public:
  explicit OtherProcess(const OtherProcessJob& job);
  ~OtherProcess();
  OtherProcess(const OtherProcess&) = delete;
  OtherProcess& operator=(const OtherProcess&) = delete;

  // False when the job stopped or ended before it was ready.
  bool WaitUntilReady();
  void Go();
  // Waits for the end: the job's exit status, 0 when it did all it had to.
  int Wait();
  // True when it was still running and has now been killed.
  bool Kill();

 private:
  struct Native;
  std::unique_ptr<Native> native_;
};

}  // namespace tarnwick::testing
