#include "app/unattended.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>

#include "app/error_guard.h"
#include "platform/current_folder.h"
#include "platform/system_error.h"
#include "support/test_support.h"
#include "view/window_view.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

struct UnattendedCase {
  const char* name;
  bool auto_execute;
  bool auto_delete;
  const char* source;  // in the temporary folder
  const char* target;  // in the temporary folder
  int status;
  const char* message;  // the line on standard error after "tarnwick: <ini>: "; "" for none
  bool copied;
  bool source_kept;
};

void PrintTo(const UnattendedCase& c, std::ostream* os) { *os << c.name; }

class RunWithoutWindowTest : public ::testing::TestWithParam<UnattendedCase>,
                             protected testing::ScriptedWorld {
 protected:
  RunWithoutWindowTest() {
    fs::create_directories(folder.Path() / "out");
    fs::create_directories(folder.Path() / "busy/report.txt");  // the copy's name is taken
    WriteFile(folder / "report.txt", "report");
  }
};

TEST_P(RunWithoutWindowTest, CopiesAsAtStartUpAndSaysHowItWent) {
  const UnattendedCase& c = GetParam();
  const std::string ini_path = folder / "app/velmo.ini";
  const std::string ini = std::string("[Execution]\nImmediate=") + (c.auto_execute ? "1" : "0") +
                          "\n[Delete]\nAuto=" + (c.auto_delete ? "1" : "0") +
                          "\n[Files]\nSource=" + folder / c.source +
                          "\nTarget=" + folder / c.target + "\n";
  WriteFile(ini_path, ini);
  std::ostringstream errors;

  const ProgramServices program(clock, LocaleFormats{}, executable);
  EXPECT_EQ(RunWithoutWindow(program, errors), c.status);

  const std::string message = std::string(c.message);
  if (message.empty()) {
    EXPECT_EQ(errors.str(), "");
  } else if (c.status == kExitNeedsDisplay) {
    EXPECT_NE(errors.str().find(message), std::string::npos) << errors.str();
    EXPECT_NE(errors.str().find(ini_path), std::string::npos) << errors.str();
  } else {
    std::string expected = testing::NativeSeparators(message);
    if (const std::size_t at = expected.find("<folder>"); at != std::string::npos) {
      expected.replace(at, 8, PathText(folder.Path()));
    }
    if (const std::size_t at = expected.find("<folder in the way>"); at != std::string::npos) {
      // What the system says of a folder where the copy was to go (EISDIR, ERROR_ACCESS_DENIED).
      expected.replace(at, 19, SystemErrorText(testing::kPosix ? EISDIR : 5));
    }
    if (const std::size_t at = expected.find("<why>"); at != std::string::npos) {
      // The system's words for why the stored target cannot be opened.
      std::string why;
      const testing::CurrentFolderGuard back;
      EXPECT_FALSE(ChangeCurrentFolder(folder / c.target, &why));
      expected = StandardErrorText(expected.replace(at, 5, why));
    }
    EXPECT_EQ(errors.str(), "tarnwick: " + ini_path + ": " + expected + "\n");
  }
  EXPECT_EQ(fs::exists(folder / "out/report.txt"), c.copied);
  EXPECT_EQ(fs::exists(folder / "report.txt"), c.source_kept);
  EXPECT_EQ(ReadFile(ini_path), ini);  // there is no close: nothing is saved
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, RunWithoutWindowTest,
    ::testing::Values(
        UnattendedCase{"Copy", true, false, "report.txt", "out/", 0, "", true, true},
        UnattendedCase{"Move", true, true, "report.txt", "out/", 0, "", true, false},
        UnattendedCase{"MissingSource", true, false, "missing.txt", "out/", 1,
                       "Information: File to copy not found: <folder>/missing.txt", false, true},
        UnattendedCase{"FailedCopy", true, true, "report.txt", "busy/", 1,
                       "Warning: <folder>/report.txt could not be copied. (<folder in the way>)",
                       false, true},
        UnattendedCase{"TargetGone", true, false, "report.txt", "out/no-such-folder/", 1,
                       "Error: Cannot open the folder <folder>/out/no-such-folder/: <why>", false,
                       true},
        UnattendedCase{"AutoExecuteOff", false, false, "report.txt", "out/", 2,
                       "switch Auto Execute on", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Not "switch Auto Execute on": the job is there, but its file cannot be read.
TEST(RunWithoutWindowUnreadableTest, ASettingsFileThatCannotBeReadSaysSoAndFails) {
  testing::ScriptedWorld world;
  const std::string ini = world.folder / "app/velmo.ini";
  fs::create_directory(NativePath(ini));
  std::ostringstream errors;

  const ProgramServices program(world.clock, LocaleFormats{}, world.executable);
  EXPECT_EQ(RunWithoutWindow(program, errors), kExitNotCompleted);

  EXPECT_EQ(errors.str(), "tarnwick: " + ini + ": Error: The settings file " + ini +
                              " cannot be read: it is a folder\n");
}

TEST(StartupExitStatusTest, OnlyADueCopyThatDidNotCompleteFails) {
  testing::ScriptedWorld world;
  MainWindowState state("/");
  const std::string ini = world.folder / "app/velmo.ini";
  struct Case {
    const char* immediate;
    OptionState auto_execute;
    bool copy_done;
    int status;
  };
  for (const Case& c :
       {Case{"1", OptionState::kAsBuilt, true, 0}, Case{"1", OptionState::kAsBuilt, false, 1},
        Case{"0", OptionState::kOff, false, 0}, Case{"0", OptionState::kOff, true, 0}}) {
    WriteFile(ini, std::string("[Execution]\nImmediate=") + c.immediate + "\n");
    state.SetAutoExecute(c.auto_execute);
    state.SetCopyDone(c.copy_done);
    EXPECT_EQ(StartupExitStatus(state, world.settings), c.status)
        << c.immediate << " " << AutoExecuteCaption(state);
  }
}

}  // namespace
}  // namespace tarnwick
