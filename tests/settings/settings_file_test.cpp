#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/file_update_lock.h"
#include "platform/replacement_file.h"
#include "platform/system_text.h"
#include "support/other_process.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// The bytes of a UTF-16 text with the low byte first, as Notepad saves "Unicode".
std::string Utf16LittleEndian(std::u16string_view text) {
  std::string bytes;
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

TEST(SettingsFileTest, LivesBesideTheExecutable) {
  FixedExecutableLocation executable(testing::Native("/opt/jobs/nightly/tarnwick"));
  EXPECT_EQ(SettingsFile::BesideExecutable(executable).Path(),
            testing::Native("/opt/jobs/nightly/velmo.ini"));
}

TEST(SettingsFileTest, MissingFileGivesTheDefaults) {
  TempFolder folder;
  const SettingsFile settings(folder / "velmo.ini");
  EXPECT_EQ(settings.ReadSettingText("Files", "Source", "c:\\some\\file"), "c:\\some\\file");
  EXPECT_EQ(settings.ReadSettingText("Files", "Target", "Target  \t"), "Target");
  EXPECT_FALSE(settings.ReadSettingFlag("Execution", "Immediate", false));
  EXPECT_TRUE(settings.ReadSettingFlag("Execution", "Immediate", true));
}

// Something at the file's place that is no settings file: reading it would hang (a pipe), never
// end (a device) or give nonsense. Reads say which, naming the file; writes refuse, touching
// nothing.
TEST(SettingsFileTest, WhatCannotBeReadAsSettingsIsReportedNotRead) {
  struct Case {
    const char* what;
    std::function<bool(const std::string& path)> make;
    const char* why;
  };
  const Case cases[] = {
      {"a folder", [](const std::string& path) { return fs::create_directory(NativePath(path)); },
       "it is a folder"},
      {"not text",
       [](const std::string& path) {
         WriteFile(path, std::string("[Files]\nSource=\0\x01\x02", 18));
         return true;
       },
       "it is not text"},
      {"a pipe", [](const std::string& path) { return testing::posix::MakePipe(path); },
       "it is not a regular file"},
      {"a link to an endless device",
       [](const std::string& path) {
         std::error_code error;
         fs::create_symlink("/dev/zero", path, error);
         return !error;
       },
       "it is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string path = folder / "velmo.ini";
    if (!c.make(path)) {
      EXPECT_FALSE(testing::kPosix) << "cannot make " << c.what;
      continue;  // pipes and links to devices are Linux's
    }
    SettingsFile settings(path);
    try {
      settings.ReadSettingFlag("Execution", "Immediate", false);
      ADD_FAILURE() << "read";
    } catch (const SettingsReadError& error) {
      EXPECT_EQ(std::string(error.what()),
                "The settings file " + path + " cannot be read: " + c.why);
    }
    try {
      settings.WriteSettingFlag("Name", "Auto", true);
      ADD_FAILURE() << "written";
    } catch (const SettingsWriteError& error) {
      EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
      EXPECT_EQ(error.Reason(), c.why);
    }
    EXPECT_EQ(testing::NamesIn(PathText(folder.Path())), std::vector<std::string>{"velmo.ini"});
  }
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

// Notepad's "Unicode": UTF-16 with a byte-order mark. The values are read, and a write keeps
// the file readable to the editor that made it.
TEST(SettingsFileTest, AUtf16FileIsReadAndWrittenBackInUtf16) {
  TempFolder folder;
  const std::string path = folder / "velmo.ini";
  const std::u16string hand_written =
      u"\uFEFF[Files]\r\nSource=C:\\donn\u00E9es\\\u00E9t\u00E9.txt\r\n[Name]\r\nAuto=1\r\n";
  WriteFile(path, Utf16LittleEndian(hand_written));
  SettingsFile settings(path);
  EXPECT_EQ(settings.ReadSettingText("Files", "Source", ""),
            "C:\\donn\xC3\xA9"
            "es\\\xC3\xA9t\xC3\xA9.txt");
  EXPECT_TRUE(settings.ReadSettingFlag("Name", "Auto", false));

  settings.WriteSettingFlag("Delete", "Auto", true);
  settings.WriteSettingText("Files", "Target",
                            "D:\\sauvegard\xC3\xA9"
                            "es\\");

  EXPECT_EQ(ReadFile(path),
            Utf16LittleEndian(u"\uFEFF[Files]\r\nSource=C:\\donn\u00E9es\\\u00E9t\u00E9.txt\r\n"
                              u"Target=D:\\sauvegard\u00E9es\\\r\n[Name]\r\nAuto=1\r\n"
                              u"[Delete]\r\nAuto=1\r\n"));
}

// A file saved by Windows' own profile functions, or as Notepad's "ANSI": no mark, and bytes
// that are no UTF-8. Its paths read as they were meant; a write changes the bytes of its own line
// alone, whatever the other lines hold or how they end, until a text comes that the code page
// cannot hold: then the file becomes UTF-16, which those functions read as well.
TEST(SettingsFileTest, AnAnsiFileIsReadAndWrittenBackInItsCodePage) {
  if (AnsiCodePage() != 1252) GTEST_SKIP() << "the ANSI code page is " << AnsiCodePage();
  TempFolder folder;
  const std::string path = folder / "velmo.ini";
  const std::string hand_written =
      testing::Windows1252(
          "; Gr\xC3\xBC\xC3\x9F"
          "e\r\n[Files]\r\nSource=C:\\Daten\\Bericht_f\xC3\xBCr.txt\r\n"
          "Target=D:\\Sicherung_\xC3\xA9t\xC3\xA9\\\n[Name]\r\nAuto=0\r\n[Extra]\rkept=") +
      "\x81\x9D";  // no letters there, and still written back as they were
  WriteFile(path, hand_written);
  SettingsFile settings(path);
  EXPECT_EQ(settings.ReadSettingText("Files", "Source", ""), "C:\\Daten\\Bericht_f\xC3\xBCr.txt");
  EXPECT_EQ(settings.ReadWholeSettingText("Files", "Target", ""),
            "D:\\Sicherung_\xC3\xA9t\xC3\xA9\\");

  // A toggle, then the close writing back the source and target it read.
  settings.WriteSettingFlag("Name", "Auto", true);
  settings.WriteSettingText("Files", "Source",
                            settings.ReadWholeSettingText("Files", "Source", ""));
  settings.WriteSettingText("Files", "Target",
                            settings.ReadWholeSettingText("Files", "Target", ""));
  std::string toggled = hand_written;
  toggled.replace(toggled.find("Auto=0"), 6, "Auto=1");
  EXPECT_EQ(ReadFile(path), toggled);

  // A name in the code page keeps the file in it.
  settings.WriteSettingText("Files", "Source", "C:\\Daten\\\xE2\x82\xAC_\xC3\xA0.txt");
  std::string in_the_code_page = toggled;
  in_the_code_page.replace(in_the_code_page.find("Bericht_f\xFCr"), 11, "\x80_\xE0");
  EXPECT_EQ(ReadFile(path), in_the_code_page);

  const std::string cyrillic = "D:\\\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82\\";
  settings.WriteSettingText("Files", "Target", cyrillic);
  EXPECT_EQ(ReadFile(path),
            Utf16LittleEndian(
                u"\uFEFF; Gr\u00FC\u00DFe\r\n[Files]\r\nSource=C:\\Daten\\\u20AC_\u00E0.txt\r\n"
                u"Target=D:\\\u041E\u0442\u0447\u0451\u0442\\\n[Name]\r\nAuto=1\r\n"
                u"[Extra]\rkept=\u0081\u009D"));
  EXPECT_EQ(SettingsFile(path).ReadWholeSettingText("Files", "Target", ""), cyrillic);
}

// A new file is as this system's own text files: UTF-8 on Linux; on Windows in the ANSI code
// page, as its profile functions write one, or UTF-16 for a name that page cannot hold. Its first
// value, ASCII, leaves that open: the second decides.
TEST(SettingsFileTest, ANewFileIsInTheSystemsOwnEncoding) {
  if (AnsiCodePage() != 1252) GTEST_SKIP() << "the ANSI code page is " << AnsiCodePage();
  struct Case {
    const char* what;
    std::string source;
    std::string on_linux;
    std::string on_windows;
  };
  const Case cases[] = {
      {"ASCII", "C:\\Daten\\report.txt",
       "[Files]\nTarget=D:\\backup\\\nSource=C:\\Daten\\report.txt\n",
       "[Files]\r\nTarget=D:\\backup\\\r\nSource=C:\\Daten\\report.txt\r\n"},
      {"Windows-1252",
       "C:\\\xC3\x9C"
       "bersicht",
       "[Files]\nTarget=D:\\backup\\\nSource=C:\\\xC3\x9C"
       "bersicht\n",
       "[Files]\r\nTarget=D:\\backup\\\r\nSource=C:\\\xDC"
       "bersicht\r\n"},
      {"beyond Windows-1252",
       "C:\\\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "[Files]\nTarget=D:\\backup\\\nSource=C:\\\xC5\x81\xC3\xB3"
       "d\xC5\xBA\n",
       Utf16LittleEndian(
           u"\uFEFF[Files]\r\nTarget=D:\\backup\\\r\nSource=C:\\\u0141\u00F3d\u017A\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string path = folder / "velmo.ini";
    SettingsFile settings(path);
    settings.WriteSettingText("Files", "Target", "D:\\backup\\");
    settings.WriteSettingText("Files", "Source", c.source);
    EXPECT_EQ(ReadFile(path), testing::kPosix ? c.on_linux : c.on_windows);
    EXPECT_EQ(SettingsFile(path).ReadWholeSettingText("Files", "Source", ""), c.source);
  }
}

TEST(SettingsFileTest, FirstWriteCreatesTheFileWithANewFilesPermissions) {
  TempFolder folder;
  SettingsFile settings(folder / "velmo.ini");
  settings.WriteSettingFlag("Execution", "Immediate", true);
  // As the system's own profile files: CR LF on Windows.
  EXPECT_EQ(ReadFile(folder / "velmo.ini"),
            testing::kPosix ? "[Execution]\nImmediate=1\n" : "[Execution]\r\nImmediate=1\r\n");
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
  if (!mount.Mounted()) GTEST_SKIP() << "needs a tmpfs, which only root on Linux may mount";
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

  testing::OtherProcess other({.kind = testing::OtherProcessJob::Kind::kSettingsWrites,
                               .destination = path,
                               .section = "Child",
                               .count = kWrites});
  ASSERT_TRUE(other.WaitUntilReady());
  other.Go();
  write_all("Parent");
  ASSERT_EQ(other.Wait(), 0) << "the other writer failed";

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

// A writer that switches Auto Name on as soon as the lock is free; `written` tells whether it
// did.
std::thread AutoNameWriterWaitingForTheLock(const std::string& path, bool& written) {
  return std::thread([path, &written] {
    try {
      SettingsFile settings(path, std::chrono::seconds(10));
      settings.WriteSettingFlag("Name", "Auto", true);
      written = true;
    } catch (const SettingsWriteError&) {
    }
  });
}

// Another program holds the lock while it puts a new file in place: the write that waited
// starts from the new file.
TEST(SettingsFileTest, AWaitingWriteStartsFromTheFileTheHolderLeft) {
  TempFolder folder;
  const std::string path = folder / "velmo.ini";
  WriteFile(path, "[Files]\nSource=/old\n");
  std::optional<Result<FileUpdateLock>> holder =
      FileUpdateLock::Take(path, std::chrono::milliseconds(0));
  ASSERT_TRUE(*holder);

  bool written = false;
  std::thread waiting = AutoNameWriterWaitingForTheLock(path, written);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // it is waiting
  EXPECT_EQ(ReadFile(path), "[Files]\nSource=/old\n") << "the write went past the lock";
  WriteFile(folder / "new", "[Files]\nSource=/new\n");
  std::filesystem::rename(NativePath(folder / "new"), NativePath(path));
  holder.reset();
  waiting.join();

  EXPECT_TRUE(written);
  EXPECT_EQ(ReadFile(path), "[Files]\nSource=/new\n[Name]\nAuto=1\n");
}

// While a write waits, the file it waited for is replaced and the new one taken by another
// program: the write must wait for that one too, then start from what it holds.
TEST(SettingsFileTest, AWaitingWriteFollowsTheFileThatReplacedTheOneItWaitedFor) {
  if (!testing::kPosix) {
    GTEST_SKIP() << "the lock is a file of its own on Windows: replacing velmo.ini leaves it be";
  }
  TempFolder folder;
  const std::string path = folder / "velmo.ini";
  auto replace = [&](const std::string& contents) {
    WriteFile(folder / "new", contents);
    std::filesystem::rename(folder / "new", path);
  };
  WriteFile(path, "[Files]\nSource=/old\n");
  std::optional<Result<FileUpdateLock>> first =
      FileUpdateLock::Take(path, std::chrono::milliseconds(0));
  ASSERT_TRUE(*first);

  bool written = false;
  std::thread waiting = AutoNameWriterWaitingForTheLock(path, written);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // it has found the old file
  replace("[Files]\nSource=/new\n");
  std::optional<Result<FileUpdateLock>> second =
      FileUpdateLock::Take(path, std::chrono::milliseconds(0));
  EXPECT_TRUE(*second);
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
    const Result<FileUpdateLock> held_elsewhere =
        FileUpdateLock::Take(path, std::chrono::milliseconds(0));
    ASSERT_TRUE(held_elsewhere);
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
