#include "settings/settings_file.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tarnwick
