/*
 * Checks when a line on standard error gets a journal priority in front. NamesJournalStream
 * compares a "device:inode" text with two numbers, and JournalPriorityPrefix applies that to the
 * JOURNAL_STREAM variable and the process's real standard error. The fixture then makes a whole
 * run fail, to see the prefix arrive at the start of the line it writes.
 */
#include "platform/journal_stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "app/program_services.h"
#include "app/unattended.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

TEST(JournalStreamTest, NamesOnlyTheStreamWithThatDeviceAndInode) {
  struct Case {
    const char* journal_stream;
    bool names;
  };
  // Only the exact decimal pair matches. The others are off by one in a number, lack a part or the
  // colon, or carry an extra colon, sign or space. 0x801 equals 2049 and is still refused, as it
  // is not written in decimal.
  const Case cases[] = {
      {"2049:123456", true},   {"2049:123457", false},
      {"2050:123456", false},  {"2049:123456:", false},
      {"2049:", false},        {":123456", false},
      {"2049123456", false},   {"", false},
      {"-2049:123456", false}, {" 2049:123456", false},
      {"0x801:123456", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NamesJournalStream(c.journal_stream, 2049, 123456), c.names) << c.journal_stream;
  }
  // Device numbers are 64 bits wide.
  EXPECT_TRUE(NamesJournalStream("18446744073709551615:1", UINT64_MAX, 1));
}

// Gives the value that makes standard error count as the journal, wherever the test's output
// really goes.
std::string StandardErrorIdentity() {
  struct stat status {};
  EXPECT_EQ(::fstat(STDERR_FILENO, &status), 0);
  return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

// A run without a window that fails, with and without standard error being the journal.
class JournalPrioritiesTest : public ::testing::Test, protected testing::ScriptedWorld {
 protected:
  // The missing source file makes the immediate run fail with status 1. Its line lands in a string
  // stream, yet the prefix still depends on the real standard error.
  std::string FailedRunsLine() {
    testing::WriteFile(folder / "app/velmo.ini",
                       "[Execution]\nImmediate=1\n[Files]\nSource=" + (folder / "missing.txt") +
                           "\nTarget=" + (folder / "app") + "\n");
    const ProgramServices program(clock, LocaleFormats{}, executable);
    std::ostringstream errors;
    EXPECT_EQ(RunWithoutWindow(program, errors), 1);
    return errors.str();
  }
};

TEST_F(JournalPrioritiesTest, LinesCarryTheirPriorityOnlyWhenStandardErrorIsTheJournal) {
  {
    testing::ScopedVariable journal("JOURNAL_STREAM", StandardErrorIdentity());
    EXPECT_EQ(JournalPriorityPrefix(EventType::kError), "<3>");
    EXPECT_EQ(JournalPriorityPrefix(EventType::kWarning), "<4>");
    EXPECT_EQ(JournalPriorityPrefix(EventType::kInformation), "<6>");
    EXPECT_TRUE(FailedRunsLine().starts_with("<3>tarnwick: " + (folder / "app/velmo.ini")));
  }
  // Standard error handed on to something else (a pipe, a file) while the variable stays.
  for (const char* other : {"1:1", ""}) {
    // "1:1" is well formed but names another stream; the empty value names none.
    testing::ScopedVariable journal("JOURNAL_STREAM", other);
    EXPECT_EQ(JournalPriorityPrefix(EventType::kError), "") << other;
    EXPECT_TRUE(FailedRunsLine().starts_with("tarnwick: ")) << other;
  }
}

}  // namespace
}  // namespace tarnwick
