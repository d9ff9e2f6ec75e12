// A stop request (systemd stopping a unit, Ctrl+C, a closed terminal) during a write to a file
// system where the temporary file needs a name (FAT, exFAT, FUSE, network file systems).
#include <gtest/gtest.h>
#include <signal.h>

#include "platform/replacement_file.h"
#include "platform/temporary_files_linux.h"
#include "support/child_process.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

using testing::ChildProcess;
using testing::NamesIn;
using testing::TempFolder;

TEST(TemporaryFilesTest, StopRequestRemovesTheNamedTemporaryFileAndEndsAsTheSignalDoes) {
  struct Case {
    int signal_number;
    bool ignored;  // as under nohup: the request is not ours to act on
  };
  for (const Case& c :
       {Case{SIGTERM, false}, Case{SIGINT, false}, Case{SIGHUP, false}, Case{SIGHUP, true}}) {
    SCOPED_TRACE(std::string(::strsignal(c.signal_number)) + (c.ignored ? ", ignored" : ""));
    TempFolder folder;
    const std::string destination = folder / "stopped.txt";
    ChildProcess writer([&] {
      if (c.ignored) ::signal(c.signal_number, SIG_IGN);
      ReplacementFile file(destination, TemporaryFile::kNamed);
      if (!file.Open().Ok() || !file.WriteAll("half of it", 10).Ok()) return 1;
      ChildProcess::ReportReadyAndStop();
    });
    ASSERT_TRUE(writer.WaitUntilReady());
    ASSERT_EQ(NamesIn(PathText(folder.Path())).size(), 1u) << "the named temporary file";

    writer.Signal(c.signal_number);
    if (c.ignored) {
      ::usleep(100 * 1000);
      EXPECT_EQ(NamesIn(PathText(folder.Path())).size(), 1u) << "still writing";
      writer.Kill();
      continue;
    }
    const int status = writer.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number) << status;
    EXPECT_TRUE(NamesIn(PathText(folder.Path())).empty());
  }
}

}  // namespace
}  // namespace tarnwick
