// --settings FILE: one program, any number of jobs, each in a file of its own.
#include <gtest/gtest.h>

#include <sstream>

#include "app/program_services.h"
#include "app/unattended.h"
#include "settings/settings_file.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

// The program where a package puts it, its own velmo.ini beside it, and a job elsewhere.
class SettingsOptionTest : public ::testing::Test, protected testing::ScriptedWorld {
 protected:
  SettingsOptionTest() {
    fs::create_directories(folder.Path() / "jobs/nightly/out");
    WriteFile(folder / "report.txt", "report");
    WriteFile(beside_, "[Execution]\nImmediate=1\n[Files]\nSource=" + (folder / "other.txt") +
                           "\nTarget=" + (folder / "app") + "\n");
  }

  std::string RunUnattended(const std::string& job_contents, int expected_status) {
    if (!job_contents.empty()) WriteFile(job_, job_contents);
    const ProgramServices program(clock, LocaleFormats{}, executable, job_);
    std::ostringstream errors;
    EXPECT_EQ(RunWithoutWindow(program, errors), expected_status) << errors.str();
    return errors.str();
  }

  const std::string beside_ = folder / "app/velmo.ini";
  const std::string job_ = folder / "jobs/nightly/velmo.ini";
  const std::string out_ = folder / "jobs/nightly/out";
};

TEST_F(SettingsOptionTest, AnUnattendedRunTakesTheJobFromTheNamedFileAlone) {
  const std::string beside_before = ReadFile(beside_);
  struct Case {
    const char* name;
    std::string job;  // the named file's contents; "" for no file
    int status;
    std::string line;  // what standard error holds
    bool copied;
  };
  const std::string files = "[Files]\nSource=" + (folder / "report.txt") + "\nTarget=" + out_;
  const Case cases[] = {
      {"auto_execute_on", "[Execution]\nImmediate=1\n" + files + "\n", 0, "", true},
      {"source_missing",
       "[Execution]\nImmediate=1\n[Files]\nSource=" + (folder / "gone.txt") + "\nTarget=" + out_ +
           "\n",
       1, "tarnwick: " + job_ + ": Error: File to copy not found: " + (folder / "gone.txt"),
       false},
      {"auto_execute_off", files + "\n", 2, "switch Auto Execute on in " + job_, false},
      {"no_file", "", 2, "switch Auto Execute on in " + job_, false},
  };
  for (const Case& c : cases) {
    fs::remove(job_);
    fs::remove(out_ + testing::NativeSeparators("/report.txt"));
    const std::string errors = RunUnattended(c.job, c.status);
    if (c.line.empty()) {
      EXPECT_EQ(errors, "") << c.name;
    } else {
      EXPECT_NE(errors.find(c.line), std::string::npos) << c.name << ": " << errors;
    }
    EXPECT_EQ(fs::exists(NativePath(out_ + testing::NativeSeparators("/report.txt"))), c.copied)
        << c.name;
    EXPECT_EQ(ReadFile(beside_), beside_before) << c.name;
    // An unattended run saves nothing, and makes no file that was not there.
    EXPECT_EQ(fs::exists(NativePath(job_)), !c.job.empty()) << c.name;
  }
}

}  // namespace
}  // namespace tarnwick
