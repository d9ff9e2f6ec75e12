#include "app/unattended.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <utility>
#include <vector>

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

// The events of a run, as the system's log would keep them.
class RecordingEventLog final : public EventLog {
 public:
  void Report(EventType type, const std::string& text) override { events.push_back({type, text}); }
  std::vector<std::pair<EventType, std::string>> events;
};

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
  EventType event;
  // A completed copy's event after "<ini>: "; "" for a failure, whose event is its message
  // without the kind.
  const char* record;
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

  // `text` with its placeholders filled in, in the system's form of paths.
  std::string Expanded(const std::string& text, const char* target) const {
    std::string expanded = testing::NativeSeparators(text);
    for (std::size_t at; (at = expanded.find("<folder>")) != std::string::npos;) {
      expanded.replace(at, 8, PathText(folder.Path()));
    }
    if (const std::size_t at = expanded.find("<folder in the way>"); at != std::string::npos) {
      // What the system says of a folder where the copy was to go (EISDIR, ERROR_ACCESS_DENIED).
      expanded.replace(at, 19, SystemErrorText(testing::kPosix ? EISDIR : 5));
    }
    if (const std::size_t at = expanded.find("<why>"); at != std::string::npos) {
      // The system's words for why the stored target cannot be opened.
      const testing::CurrentFolderGuard back;
      const Result<void> changed = ChangeCurrentFolder(folder / target);
      EXPECT_FALSE(changed);
      expanded = StandardErrorText(expanded.replace(at, 5, changed ? "" : changed.Error().Text()));
    }
    return expanded;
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
  RecordingEventLog log;

  const ProgramServices program(clock, LocaleFormats{}, executable);
  EXPECT_EQ(RunWithoutWindow(program, errors, &log), c.status);

  const std::string message = std::string(c.message);
  ASSERT_EQ(log.events.size(), 1u) << errors.str();
  EXPECT_EQ(log.events[0].first, c.event);
  const std::string& event = log.events[0].second;
  if (message.empty()) {
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(event, ini_path + ": " + Expanded(c.record, c.target));
  } else if (c.status == kExitNeedsDisplay) {
    for (const std::string& said : {errors.str(), event}) {
      EXPECT_NE(said.find(message), std::string::npos) << said;
      EXPECT_NE(said.find(ini_path), std::string::npos) << said;
    }
  } else {
    const std::string expected = Expanded(message, c.target);
    EXPECT_EQ(errors.str(), "tarnwick: " + ini_path + ": " + expected + "\n");
    EXPECT_EQ(event, ini_path + ": " + expected.substr(expected.find(": ") + 2));
  }
  EXPECT_EQ(fs::exists(folder / "out/report.txt"), c.copied);
  EXPECT_EQ(fs::exists(folder / "report.txt"), c.source_kept);
  EXPECT_EQ(ReadFile(ini_path), ini);  // there is no close: nothing is saved
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, RunWithoutWindowTest,
    ::testing::Values(
        UnattendedCase{"Copy", true, false, "report.txt", "out/", 0, "", true, true,
                       EventType::kInformation,
                       "<folder>/report.txt copied to <folder>/out/report.txt."},
        UnattendedCase{"Move", true, true, "report.txt", "out/", 0, "", true, false,
                       EventType::kInformation,
                       "<folder>/report.txt moved to <folder>/out/report.txt."},
        UnattendedCase{"MissingSource", true, false, "missing.txt", "out/", 1,
                       "Error: File to copy not found: <folder>/missing.txt", false, true,
                       EventType::kError, ""},
        UnattendedCase{"FailedCopy", true, true, "report.txt", "busy/", 1,
                       "Error: <folder>/report.txt could not be copied. (<folder in the way>)",
                       false, true, EventType::kError, ""},
        UnattendedCase{"TargetGone", true, false, "report.txt", "out/no-such-folder/", 1,
                       "Error: Cannot open the folder <folder>/out/no-such-folder/: <why>", false,
                       true, EventType::kError, ""},
        UnattendedCase{"AutoExecuteOff", false, false, "report.txt", "out/", 2,
                       "switch Auto Execute on", false, true, EventType::kError, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Not "switch Auto Execute on": the job is there, but its file cannot be read.
TEST(RunWithoutWindowUnreadableTest, ASettingsFileThatCannotBeReadSaysSoAndFails) {
  testing::ScriptedWorld world;
  const std::string ini = world.folder / "app/velmo.ini";
  fs::create_directory(NativePath(ini));
  std::ostringstream errors;
  RecordingEventLog log;

  const ProgramServices program(world.clock, LocaleFormats{}, world.executable);
  EXPECT_EQ(RunWithoutWindow(program, errors, &log), kExitNotCompleted);

  const std::string said = "The settings file " + ini + " cannot be read: it is a folder";
  EXPECT_EQ(errors.str(), "tarnwick: " + ini + ": Error: " + said + "\n");
  EXPECT_EQ(log.events, (decltype(log.events){{EventType::kError, ini + ": " + said}}));
}

// A copy's message says what it means for the job, whatever its box looks like; other messages
// go by their box.
TEST(EventTypeTest, FollowsWhatBecameOfTheJobElseTheBox) {
  const std::pair<Message, EventType> cases[] = {
      {{MessageIcon::kInformation,
        "Information",
        "File to copy not found",
        Answer::kYes,
        {},
        EventType::kError},
       EventType::kError},
      {{MessageIcon::kWarning,
        "Warning",
        "C:\\r.txt could not be copied.",
        Answer::kYes,
        {},
        EventType::kError},
       EventType::kError},
      {{MessageIcon::kWarning, "Warning", "C:\\r.txt could not be deleted."}, EventType::kWarning},
      {{MessageIcon::kError, "Hollenby Tarnwick", "Unable to write to C:\\velmo.ini"},
       EventType::kError},
      {{MessageIcon::kInformation, "Information", "Copied."}, EventType::kInformation},
  };
  for (const auto& [message, type] : cases) EXPECT_EQ(EventTypeOf(message), type) << message.text;
}

// A move whose source had to stay is a copy in the record, after the warning that says why.
TEST(UnattendedLogTest, AMoveWhoseSourceStaysIsRecordedAsACopy) {
  testing::ScriptedWorld world;
  std::ostringstream errors;
  RecordingEventLog log;
  UnattendedLog unattended(errors, world.settings, &log);
  MainWindowState state("/");
  unattended.Watch(state);
  state.SetSourceText("C:\\r.txt");
  state.SetAutoDelete(OptionState::kOn);
  state.SetTargetText("D:\\out\\r.txt");
  unattended.PaintTargetNow();
  state.SetTargetText("D:\\out\\");
  state.SetCopyDone(true);
  state.SetLastCopy(CopyOutcome::kSourceKept);
  unattended.Show({MessageIcon::kWarning, "Warning", "C:\\r.txt could not be deleted.",
                   Answer::kYes, "it changed during the copy", EventType::kWarning});
  unattended.RecordCompletedCopy();

  const std::string ini = world.folder / "app/velmo.ini";
  EXPECT_EQ(log.events,
            (decltype(log.events){
                {EventType::kWarning,
                 ini + ": C:\\r.txt could not be deleted. (it changed during the copy)"},
                {EventType::kInformation, ini + ": C:\\r.txt copied to D:\\out\\r.txt."}}));
}

// A scheduler learns from the status whether the due copy completed, and whether a move had to
// keep its source.
TEST(StartupExitStatusTest, FollowsWhatBecameOfADueCopy) {
  testing::ScriptedWorld world;
  MainWindowState state("/");
  const std::string ini = world.folder / "app/velmo.ini";
  struct Case {
    const char* immediate;
    CopyOutcome copy;
    int status;
  };
  for (const Case& c :
       {Case{"1", CopyOutcome::kCopied, 0}, Case{"1", CopyOutcome::kMoved, 0},
        Case{"1", CopyOutcome::kSourceKept, 3}, Case{"1", CopyOutcome::kFailed, 1},
        Case{"1", CopyOutcome::kSourceMissing, 1}, Case{"1", CopyOutcome::kUnconfirmed, 1},
        Case{"1", CopyOutcome::kCancelled, 1}, Case{"1", CopyOutcome::kNone, 1},
        Case{"0", CopyOutcome::kNone, 0}, Case{"0", CopyOutcome::kFailed, 0}}) {
    WriteFile(ini, std::string("[Execution]\nImmediate=") + c.immediate + "\n");
    state.SetLastCopy(c.copy);
    EXPECT_EQ(StartupExitStatus(state, world.settings), c.status)
        << c.immediate << " " << static_cast<int>(c.copy);
  }
}

// A move that copied its file but could not delete the source: the copy is recorded, the
// warning says why the source stayed, and the run ends with a status of its own.
TEST(RunWithoutWindowKeptSourceTest, AMoveThatKeepsItsSourceEndsWithStatus3) {
  testing::ScriptedWorld world;
  fs::create_directories(world.folder.Path() / "src");
  fs::create_directories(world.folder.Path() / "out");
  const std::string source = world.folder / "src/report.txt";
  WriteFile(source, "report");
  const std::string ini = world.folder / "app/velmo.ini";
  WriteFile(ini, "[Execution]\nImmediate=1\n[Delete]\nAuto=1\n[Files]\nSource=" + source +
                     "\nTarget=" + world.folder / "out/" + "\n");
  std::ostringstream errors;
  RecordingEventLog log;
  const ProgramServices program(world.clock, LocaleFormats{}, world.executable);
  {
    // Nothing in it may be deleted either.
    const testing::FolderTakingNoNewFiles locked(world.folder / "src");
    if (!locked.Made()) GTEST_SKIP() << locked.Reason();
    EXPECT_EQ(RunWithoutWindow(program, errors, &log), kExitSourceKept);
  }
  EXPECT_EQ(ReadFile(world.folder / "out/report.txt"), "report");
  EXPECT_EQ(ReadFile(source), "report");
  EXPECT_NE(errors.str().find(": Warning: " + source + " could not be deleted. ("),
            std::string::npos)
      << errors.str();
  ASSERT_EQ(log.events.size(), 2u);
  EXPECT_EQ(log.events[0].first, EventType::kWarning);
  EXPECT_EQ(log.events[1],
            (std::pair{EventType::kInformation,
                       ini + ": " + source + " copied to " + world.folder / "out/report.txt."}));
}

}  // namespace
}  // namespace tarnwick
