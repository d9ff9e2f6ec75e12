/*
 * Checks how a finished run is put to the user in a desktop notice: which name the job goes by,
 * which of its messages is shown, and whether it counts as an error. Messages are first gathered
 * in a WorstMessage, and the exit status then decides whether it yields a notice at all.
 */
#include "app/failure_notice.h"

#include <gtest/gtest.h>

#include "app/exit_status.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

using testing::Native;

// A file called velmo.ini, in either case, takes its folder's name; another .ini file gives its
// own name without the ending. A different ending stays, and a bare ".ini" is not cut to nothing.
TEST(FailureNoticeTest, TheJobIsNamedAsAPersonCallsIt) {
  struct Case {
    const char* settings_path;
    const char* job;
  };
  const Case cases[] = {
      {"/home/me/jobs/nightly-report/velmo.ini", "nightly-report"},
      {"/home/me/jobs/nightly-report/VELMO.INI", "nightly-report"},
      {"/home/me/.config/tarnwick/velmo.ini", "tarnwick"},
      {"/home/me/jobs/weekly.ini", "weekly"},
      {"/home/me/jobs/weekly.INI", "weekly"},
      {"/home/me/jobs/weekly.conf", "weekly.conf"},
      {"/home/me/jobs/.ini", ".ini"},
      {"/velmo.ini", "velmo"},  // no folder to name it after
  };
  for (const Case& c : cases) EXPECT_EQ(JobName(Native(c.settings_path)), c.job) << c.settings_path;
}

TEST(FailureNoticeTest, OnlyAFailedCopyOrAKeptSourceIsTold) {
  const std::string ini = Native("/home/me/jobs/nightly-report/velmo.ini");
  WorstMessage worst;
  worst.Report(EventType::kInformation, ini + ": File to copy not found: /a.txt");
  worst.Report(EventType::kWarning, ini + ": /a.txt could not be deleted.");
  // The first error outranks the warning before it and is not replaced by the later error or
  // warning.
  worst.Report(EventType::kError, ini + ": /a.txt could not be copied. (No space left on device)");
  worst.Report(EventType::kError, ini + ": a later error");
  worst.Report(EventType::kWarning, ini + ": a later warning");

  for (const int status : {kExitCompleted, kExitNeedsDisplay}) {
    EXPECT_FALSE(worst.NoticeFor(status, ini)) << status;
  }
  const auto failed = worst.NoticeFor(kExitNotCompleted, ini);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->summary, "Tarnwick: nightly-report");
  // The leading settings path and ": " are cut off, since the summary already names the job.
  EXPECT_EQ(failed->body, "/a.txt could not be copied. (No space left on device)");
  EXPECT_TRUE(failed->error);

  WorstMessage kept;
  kept.Report(EventType::kWarning, ini + ": /a.txt could not be deleted.");
  kept.Report(EventType::kInformation, ini + ": /a.txt copied to /b/a.txt.");
  const auto source_kept = kept.NoticeFor(kExitSourceKept, ini);
  ASSERT_TRUE(source_kept);
  EXPECT_EQ(source_kept->body, "/a.txt could not be deleted.");
  EXPECT_FALSE(source_kept->error);

  // A run that said nothing still says what became of it.
  EXPECT_EQ(WorstMessage().NoticeFor(kExitNotCompleted, ini)->body, "The copy did not complete.");
}

}  // namespace
}  // namespace tarnwick
