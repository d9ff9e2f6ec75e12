#include "platform/replacement_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings_file.h"
#include "support/other_process.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::OtherProcess;
using testing::OtherProcessJob;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

std::vector<std::string> NamesIn(const fs::path& folder) {
  return testing::NamesIn(PathText(folder));
}

// Where the system has files without names, only a named temporary file shows while it is
// written.
std::size_t TemporaryNamesWhileWriting(TemporaryFile kind) {
  return kind == TemporaryFile::kNamed || !testing::kUnnamedTemporaryFiles ? 1 : 0;
}

std::vector<std::string> TemporaryNamesIn(const fs::path& folder) {
  std::vector<std::string> names = NamesIn(folder);
  std::erase_if(names,
                [](const std::string& name) { return name.rfind(kTemporaryPrefix, 0) != 0; });
  return names;
}

const char* KindName(TemporaryFile kind) {
  return kind == TemporaryFile::kNamed ? "named" : "unnamed";
}

struct CommitCase {
  const char* what;
  std::optional<std::string> before;     // the destination when Open runs
  std::optional<std::string> meanwhile;  // a file that takes its name before the commit
  bool committed;
  std::string after;
};

TEST(ReplacementFileTest, NeverReplacesAFileThatAppearedAfterOpen) {
  const CommitCase cases[] = {
      {"new name", std::nullopt, std::nullopt, true, "new"},
      {"replaces the file there at the start", "old", std::nullopt, true, "new"},
      {"name taken meanwhile", std::nullopt, "theirs", false, "theirs"},
      {"file there at the start, rewritten meanwhile", "old", "rewritten", true, "new"},
  };
  for (const TemporaryFile kind : {TemporaryFile::kUnnamedWherePossible, TemporaryFile::kNamed}) {
    for (const CommitCase& c : cases) {
      SCOPED_TRACE(std::string(KindName(kind)) + ": " + c.what);
      TempFolder folder;
      const std::string destination = folder / "file.txt";
      if (c.before) WriteFile(destination, *c.before);
      ReplacementFile file(destination, kind);
      ASSERT_TRUE(file.Open());
      ASSERT_TRUE(file.WriteAll("new", 3));
      // While it is written, the new contents have a name only where the system has no other way.
      EXPECT_EQ(TemporaryNamesIn(folder.Path()).size(), TemporaryNamesWhileWriting(kind));
      if (c.meanwhile) WriteFile(destination, *c.meanwhile);

      const Result<void> committed = file.Commit();
      EXPECT_EQ(committed.Ok(), c.committed);
      if (!committed) {
        EXPECT_EQ(committed.Error(), SystemError{testing::kNameTakenError});
        EXPECT_TRUE(IsNameTaken(committed.Error()));
      }
      EXPECT_EQ(ReadFile(destination), c.after);
      EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"file.txt"});
    }
  }
}

TEST(ReplacementFileTest, AbandonedWriteLeavesTheFolderAsItWas) {
  for (const TemporaryFile kind : {TemporaryFile::kUnnamedWherePossible, TemporaryFile::kNamed}) {
    SCOPED_TRACE(KindName(kind));
    TempFolder folder;
    WriteFile(folder / "file.txt", "old");
    {
      ReplacementFile file(folder / "file.txt", kind);
      ASSERT_TRUE(file.Open());
      ASSERT_TRUE(file.WriteAll("new", 3));
    }
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"file.txt"});
    EXPECT_EQ(ReadFile(folder / "file.txt"), "old");
  }
}

// A writer in another process stops halfway until it is killed. Its named temporary file is
// locked while it lives, so a write beside it leaves it alone; once it is dead, the next write
// removes it, where the system has not done so already. An unnamed one never shows.
TEST(ReplacementFileTest, KilledWritersFileIsRemovedByTheNextWriteOnceNobodyHoldsIt) {
  for (const TemporaryFile kind : {TemporaryFile::kUnnamedWherePossible, TemporaryFile::kNamed}) {
    SCOPED_TRACE(KindName(kind));
    TempFolder folder;
    OtherProcess writer({.kind = OtherProcessJob::Kind::kStoppedReplacement,
                         .destination = folder / "killed.txt",
                         .temporary = kind});
    ASSERT_TRUE(writer.WaitUntilReady()) << "the writer failed";
    const std::vector<std::string> leftover = TemporaryNamesIn(folder.Path());
    ASSERT_EQ(leftover.size(), TemporaryNamesWhileWriting(kind));

    ReplacementFile beside(folder / "beside.txt");
    ASSERT_TRUE(beside.Open() && beside.WriteAll("x", 1) && beside.Commit());
    EXPECT_EQ(TemporaryNamesIn(folder.Path()), leftover) << "removed under a running writer";

    writer.Kill();
    ReplacementFile next(folder / "next.txt");
    ASSERT_TRUE(next.Open() && next.WriteAll("y", 1) && next.Commit());
    EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"beside.txt", "next.txt"}));
  }
}

// Where a name, once given, can never be taken back, a temporary file must get none: a new file
// is written under its own name, an existing one in place.
TEST(ReplacementFileTest, AppendOnlyFolderIsLeftWithNoTemporaryName) {
  for (const TemporaryFile kind : {TemporaryFile::kUnnamedWherePossible, TemporaryFile::kNamed}) {
    SCOPED_TRACE(KindName(kind));
    TempFolder folder;
    const testing::AppendOnlyFolder append_only(PathText(folder.Path()));
    if (!append_only.Made()) GTEST_SKIP() << append_only.Reason();
    for (const std::string contents : {"a new file", "then shorter"}) {
      ReplacementFile file(folder / "file.txt", kind);
      if (!file.Open().Ok()) {
        ASSERT_TRUE(file.MayWriteInPlaceInstead());
        ASSERT_TRUE(file.OpenInPlace());
      }
      ASSERT_TRUE(file.WriteAll(contents.data(), contents.size()));
      ASSERT_TRUE(file.Commit());
      EXPECT_EQ(ReadFile(folder / "file.txt"), contents);
      EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"file.txt"});
    }
  }
}

TEST(ReplacementFileTest, SettingsWriteRemovesAKilledWritersLeftoverBesideIt) {
  TempFolder folder;
  const std::string leftover = folder / (std::string(kTemporaryPrefix) + "Zz9Yy8");
  WriteFile(leftover, "[Files]\nSource=/half");
  testing::SetOurTemporaryMark(leftover, true);
  fs::last_write_time(leftover, fs::last_write_time(leftover) - std::chrono::hours(1));

  SettingsFile(folder / "velmo.ini").WriteSettingFlag("Name", "Auto", true);

  EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"velmo.ini"});
  EXPECT_TRUE(SettingsFile(folder / "velmo.ini").ReadSettingFlag("Name", "Auto", false));
}

}  // namespace
}  // namespace tarnwick
