#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/file_update_lock.h"
#include "platform/replacement_file.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

TEST(SettingsFileTest, LivesBesideTheExecutable) {
  FixedExecutableLocation executable("/opt/jobs/nightly/tarnwick");
  EXPECT_EQ(SettingsFile::BesideExecutable(executable).Path(), "/opt/jobs/nightly/velmo.ini");
}

TEST(SettingsFileTest, MissingFileGivesTheDefaults) {
  TempFolder folder;
  const SettingsFile settings(folder / "velmo.ini");
  EXPECT_EQ(settings.ReadSettingText("Files", "Source", "c:\\some\\file"), "c:\\some\\file");
  EXPECT_EQ(settings.ReadSettingText("Files", "Target", "Target  \t"), "Target");
  EXPECT_FALSE(settings.ReadSettingFlag("Execution", "Immediate", false));
  EXPECT_TRUE(settings.ReadSettingFlag("Execution", "Immediate", true));
}

TEST(SettingsFileTest, FlagsReadAsIntegersWithTheDefaultForAnythingElse) {
  TempFolder folder;
  WriteFile(folder / "velmo.ini",
            "[Flags]\none=1\ntwo=2\nminus=-1\nhex=0x10\nhexcaps=0X1f\ndollar=$A\n"
            "zero=0\nshort=0x\nyes=yes\ntrue=true\nempty=\n");
  const SettingsFile settings(folder / "velmo.ini");
  for (const char* on : {"one", "two", "minus", "hex", "hexcaps", "dollar"}) {
    EXPECT_TRUE(settings.ReadSettingFlag("Flags", on, false)) << on;
  }
  for (const char* off : {"zero", "short", "yes", "true", "empty", "absent"}) {
    EXPECT_FALSE(settings.ReadSettingFlag("Flags", off, false)) << off;
  }
  EXPECT_TRUE(settings.ReadSettingFlag("Flags", "yes", true));
  EXPECT_FALSE(settings.ReadSettingFlag("Flags", "zero", true));
}

TEST(SettingsFileTest, LongValuesAreCutTo1023Characters) {
  TempFolder folder;
  WriteFile(folder / "velmo.ini", "[Files]\nSource=" + std::string(1500, 'a') +
                                      "\nTarget=" + std::string(1022, 'b') + "\xC3\xA9\n");
  const SettingsFile settings(folder / "velmo.ini");
  EXPECT_EQ(settings.ReadSettingText("Files", "Source", ""), std::string(1023, 'a'));
  // A cut never splits a character in two.
  EXPECT_EQ(settings.ReadSettingText("Files", "Target", ""), std::string(1022, 'b'));
  // Paths are read whole.
  EXPECT_EQ(settings.ReadWholeSettingText("Files", "Source", ""), std::string(1500, 'a'));
  EXPECT_EQ(settings.ReadWholeSettingText("Files", "Target", ""),
            std::string(1022, 'b') + "\xC3\xA9");
  EXPECT_EQ(settings.ReadWholeSettingText("Files", "Absent", "Target \t"), "Target");
}

TEST(SettingsFileTest, WritesKeepEverythingElseAndAreSeenByTheNextRead) {
  TempFolder folder;
  const std::string hand_written =
      "; my nightly job\r\n[files]\r\nSource=/old\r\n\r\n[Extra]\r\nkept=yes\r\n";
  WriteFile(folder / "velmo.ini", hand_written);
  SettingsFile settings(folder / "velmo.ini");
  settings.WriteSettingText("Files", "Source", "/data/report.txt");
  settings.WriteSettingFlag("Name", "Auto", true);
  settings.WriteSettingFlag("Name", "Auto", false);

  EXPECT_EQ(ReadFile(folder / "velmo.ini"),
            "; my nightly job\r\n[files]\r\nSource=/data/report.txt\r\n\r\n[Extra]\r\nkept=yes\r\n"
            "[Name]\r\nAuto=0\r\n");
  const SettingsFile next_use(folder / "velmo.ini");
  EXPECT_EQ(next_use.ReadSettingText("Files", "Source", ""), "/data/report.txt");
  EXPECT_FALSE(next_use.ReadSettingFlag("Name", "Auto", true));
}

TEST(SettingsFileTest, FirstWriteCreatesTheFileWithANewFilesPermissions) {
  TempFolder folder;
  SettingsFile settings(folder / "velmo.ini");
  settings.WriteSettingFlag("Execution", "Immediate", true);
  EXPECT_EQ(ReadFile(folder / "velmo.ini"), "[Execution]\nImmediate=1\n");
  const auto permissions = std::filesystem::status(folder / "velmo.ini").permissions();
  EXPECT_EQ(static_cast<unsigned>(permissions), NewFileMode());
  // Nothing is left behind beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(SettingsFileTest, AValueWithALineBreakIsRefusedRatherThanSplitIntoSettings) {
  TempFolder folder;
  WriteFile(folder / "velmo.ini", "[Files]\nSource=/a\n");
  SettingsFile settings(folder / "velmo.ini");
  EXPECT_THROW(settings.WriteSettingText("Files", "Source", "/x\n[Execution]\nImmediate=1"),
               SettingsWriteError);
  EXPECT_EQ(ReadFile(folder / "velmo.ini"), "[Files]\nSource=/a\n");
}

void ExpectRefusedWrite(const std::string& path) {
  SettingsFile settings(path);
  try {
    settings.WriteSettingText("Files", "Target", "/t");
    ADD_FAILURE() << "write to " << path << " succeeded";
  } catch (const SettingsWriteError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
  }
}

TEST(SettingsFileTest, RefusedWritesRaiseTheErrorWithTheFullPath) {
  TempFolder folder;
  WriteFile(folder / "plain", "x");
  ExpectRefusedWrite(folder / "missing/velmo.ini");
  ExpectRefusedWrite(folder / "plain/velmo.ini");
}

TEST(SettingsFileTest, ReadOnlyFileSystemRefusesAndKeepsTheFile) {
  TempFolder folder;
  testing::TmpfsMount mount(folder.Path() / "ro");
  if (!mount.Mounted()) GTEST_SKIP() << "needs root to mount a tmpfs";
  const std::string path = folder / "ro/velmo.ini";
  WriteFile(path, "[Files]\nTarget=/old\n");
  ASSERT_TRUE(mount.MakeReadOnly());
  ExpectRefusedWrite(path);
  EXPECT_EQ(ReadFile(path), "[Files]\nTarget=/old\n");
}

// Each writer stores its own keys, one write at a time, as toggles and closes in two windows of
// one job would. Every key of both must be in the file at the end.
TEST(SettingsFileTest, TwoProgramsWritingAtOnceLoseNoSetting) {
  TempFolder folder;
  const std::string path = folder / "velmo.ini";
  constexpr int kWrites = 30;
  auto write_all = [&](const char* section) {
    SettingsFile settings(path);
    for (int i = 0; i < kWrites; ++i) {
      settings.WriteSettingText(section, "Key" + std::to_string(i), std::to_string(i));
    }
  };

  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char start;
    ::close(go[1]);
    int status = ::read(go[0], &start, 1) == 1 ? 0 : 2;
    try {
      write_all("Child");
    } catch (...) {
      status = 1;
    }
    ::_exit(status);
  }
  ::close(go[0]);
  ASSERT_EQ(::write(go[1], "x", 1), 1);
  ::close(go[1]);
  write_all("Parent");
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other writer failed";

  const SettingsFile settings(path);
  int missing = 0;
  for (const char* section : {"Parent", "Child"}) {
    for (int i = 0; i < kWrites; ++i) {
      missing +=
          settings.ReadSettingText(section, "Key" + std::to_string(i), "") != std::to_string(i);
    }
  }
  EXPECT_EQ(missing, 0) << ReadFile(path);
}

// While a write waits, the file it waited for is replaced and the new one taken by another
// program: the write must wait for that one too, then start from what it holds.
TEST(SettingsFileTest, AWaitingWriteFollowsTheFileThatReplacedTheOneItWaitedFor) {
  TempFolder folder;
  const std::string path = folder / "velmo.ini";
  auto replace = [&](const std::string& contents) {
    WriteFile(folder / "new", contents);
    std::filesystem::rename(folder / "new", path);
  };
  WriteFile(path, "[Files]\nSource=/old\n");
  auto first = std::make_unique<FileUpdateLock>(path, std::chrono::milliseconds(0));
  ASSERT_TRUE(first->Acquired());

  bool written = false;
  std::thread waiting([&] {
    try {
      SettingsFile settings(path, std::chrono::seconds(10));
      settings.WriteSettingFlag("Name", "Auto", true);
      written = true;
    } catch (const SettingsWriteError&) {
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // it has found the old file
  replace("[Files]\nSource=/new\n");
  auto second = std::make_unique<FileUpdateLock>(path, std::chrono::milliseconds(0));
  EXPECT_TRUE(second->Acquired());
  first.reset();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(ReadFile(path), "[Files]\nSource=/new\n") << "the write went past the lock";
  replace("[Files]\nSource=/newer\n");
  second.reset();
  waiting.join();

  EXPECT_TRUE(written);
  EXPECT_EQ(ReadFile(path), "[Files]\nSource=/newer\n[Name]\nAuto=1\n");
}

TEST(SettingsFileTest, ALockHeldTooLongIsAWriteErrorNotAHang) {
  TempFolder folder;
  const std::string path = folder / "velmo.ini";
  WriteFile(path, "[Files]\nSource=/a\n");
  {
    const FileUpdateLock held_elsewhere(path, std::chrono::milliseconds(0));
    ASSERT_TRUE(held_elsewhere.Acquired());
    SettingsFile settings(path, std::chrono::milliseconds(200));
    const auto start = std::chrono::steady_clock::now();
    try {
      settings.WriteSettingText("Files", "Source", "/b");
      ADD_FAILURE() << "the write went past the lock";
    } catch (const SettingsWriteError& error) {
      EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(200));
    EXPECT_LT(waited, std::chrono::seconds(3));
    EXPECT_EQ(ReadFile(path), "[Files]\nSource=/a\n");
  }
  SettingsFile settings(path, std::chrono::milliseconds(200));
  settings.WriteSettingText("Files", "Source", "/b");  // let go: writable again
  EXPECT_EQ(ReadFile(path), "[Files]\nSource=/b\n");
}

}  // namespace
}  // namespace tarnwick
