// The settings file where Windows differs: its read-only attribute, the lock beside it, and the
// system's own profile functions reading and writing the same files.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

#include "platform/file_update_lock.h"
#include "platform/utf16_windows.h"
#include "settings/settings_file.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

TEST(SettingsFileWindowsTest, ReadOnlyFileRefusesAndIsKept) {
  TempFolder folder;
  const std::string path = folder / "velmo.ini";
  WriteFile(path, "[Files]\r\nTarget=C:\\old\r\n");
  ASSERT_TRUE(::SetFileAttributesW(Utf16FromUtf8(path).c_str(), FILE_ATTRIBUTE_READONLY));
  SettingsFile settings(path);
  try {
    settings.WriteSettingText("Files", "Target", "C:\\new");
    ADD_FAILURE() << "the write went past the read-only attribute";
  } catch (const SettingsWriteError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
  }
  EXPECT_EQ(ReadFile(path), "[Files]\r\nTarget=C:\\old\r\n");
  EXPECT_EQ(testing::NamesIn(PathText(folder.Path())), std::vector<std::string>{"velmo.ini"});
  ::SetFileAttributesW(Utf16FromUtf8(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The lock is a file beside velmo.ini for as long as it is held, and gone with its holder.
TEST(SettingsFileWindowsTest, TheLockIsAFileOnlyWhileItIsHeld) {
  TempFolder folder;
  const std::string path = folder / "velmo.ini";
  {
    const Result<FileUpdateLock> held = FileUpdateLock::Take(path, std::chrono::milliseconds(0));
    ASSERT_TRUE(held);
    EXPECT_TRUE(fs::exists(NativePath(path + ".lock")));
    const Result<FileUpdateLock> second = FileUpdateLock::Take(path, std::chrono::milliseconds(50));
    ASSERT_FALSE(second);
    EXPECT_EQ(second.Error().Text(), FileUpdateLock::kLockedTooLong);
  }
  EXPECT_FALSE(fs::exists(NativePath(path + ".lock")));
  EXPECT_TRUE(FileUpdateLock::Take(path, std::chrono::milliseconds(0)));
}

// Reading the settings while a write puts a new file in place: the write waits for the reader
// rather than fail at once.
TEST(SettingsFileWindowsTest, AWriteWaitsForAReaderOfAMoment) {
  TempFolder folder;
  const std::string path = folder / "velmo.ini";
  WriteFile(path, "[Files]\r\nSource=C:\\a\r\n");
  HANDLE reader =
      ::CreateFileW(Utf16FromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  std::thread let_go([reader] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::CloseHandle(reader);
  });
  SettingsFile(path).WriteSettingText("Files", "Source", "C:\\b");
  let_go.join();
  EXPECT_EQ(ReadFile(path), "[Files]\r\nSource=C:\\b\r\n");
}

// What Windows' own profile functions read into a buffer of 1024 characters.
std::wstring SystemProfileText(const std::string& path, const wchar_t* section,
                               const wchar_t* key) {
  wchar_t value[1024] = {};
  ::GetPrivateProfileStringW(section, key, L"", value, 1024, Utf16FromUtf8(path).c_str());
  return value;
}

// The same through the "A" function, in the ANSI code page (the path as well).
std::string SystemProfileAnsiText(const std::string& path, const char* section, const char* key) {
  char value[1024] = {};
  ::GetPrivateProfileStringA(section, key, "", value, 1024, testing::Windows1252(path).c_str());
  return value;
}

TEST(SettingsFileWindowsTest, ANewFileIsTheSystemsOwnLayout) {
  TempFolder folder;
  const std::string ours = folder / "ours.ini";
  const std::string systems = folder / "systems.ini";
  SettingsFile(ours).WriteSettingText("Files", "Source", "C:\\data\\report.txt");
  ASSERT_TRUE(::WritePrivateProfileStringW(L"Files", L"Source", L"C:\\data\\report.txt",
                                           Utf16FromUtf8(systems).c_str()));
  EXPECT_EQ(ReadFile(ours), ReadFile(systems));
  EXPECT_EQ(ReadFile(ours), "[Files]\r\nSource=C:\\data\\report.txt\r\n");
}

// A job the system's profile functions saved, in the ANSI code page, is read as they read it; a
// toggle leaves their lines as they wrote them; and once a text comes that the code page cannot
// hold, they still read the file, UTF-16 now, with every value in it.
TEST(SettingsFileWindowsTest, TheSystemsProfileFunctionsAndOursReadEachOthersFiles) {
  if (::GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is " << ::GetACP();
  TempFolder folder;
  const std::string path = folder / "velmo.ini";
  const std::wstring source = L"C:\\Daten\\Bericht_f\u00FCr Stra\u00DFe.txt";
  ASSERT_TRUE(::WritePrivateProfileStringW(L"Files", L"Source", source.c_str(),
                                           Utf16FromUtf8(path).c_str()));
  const std::string saved_by_the_system = ReadFile(path);
  ASSERT_NE(saved_by_the_system.find("Bericht_f\xFCr Stra\xDF"
                                     "e"),
            std::string::npos)
      << "not saved in Windows-1252: " << saved_by_the_system;

  SettingsFile settings(path);
  EXPECT_EQ(settings.ReadWholeSettingText("Files", "Source", ""), Utf8FromUtf16(source));
  settings.WriteSettingFlag("Name", "Auto", true);
  EXPECT_EQ(ReadFile(path), saved_by_the_system + "[Name]\r\nAuto=1\r\n");

  const std::wstring target = L"D:\\\u041E\u0442\u0447\u0451\u0442\\";
  settings.WriteSettingText("Files", "Target", Utf8FromUtf16(target));
  EXPECT_TRUE(ReadFile(path).starts_with("\xFF\xFE")) << "not UTF-16 with its mark";
  EXPECT_EQ(SystemProfileText(path, L"Files", L"Target"), target);
  EXPECT_EQ(SystemProfileText(path, L"Files", L"Source"), source);
  EXPECT_EQ(SystemProfileText(path, L"Name", L"Auto"), L"1");
}

// A new velmo.ini is byte for byte what the system's own profile writer makes of the same writes:
// a file in the ANSI code page, or for a name that page cannot hold one it keeps in UTF-16 (its
// new file would hold "Lódz" for "Łódź"). The system's profile functions, "W" and "A" alike, then
// read what was written, as Tarnwick reads it. The first value, ASCII, leaves the encoding open.
TEST(SettingsFileWindowsTest, TheSystemsProfileFunctionsReadANewFileAsItWasWritten) {
  if (::GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is " << ::GetACP();
  struct Case {
    const char* what;
    std::wstring source;
    bool in_the_code_page;
    std::string read_by_the_a_function;
  };
  const Case cases[] = {
      {"ASCII", L"C:\\Daten\\report.txt", true, "C:\\Daten\\report.txt"},
      {"Windows-1252", L"C:\\\u00DCbersicht", true,
       "C:\\\xDC"
       "bersicht"},
      // The "A" function can give no more than the code page holds: the nearest letters.
      {"beyond Windows-1252", L"C:\\\u0141\u00F3d\u017A", false,
       "C:\\L\xF3"
       "dz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string ours = folder / "ours.ini";
    const std::string systems = folder / "systems.ini";
    SettingsFile settings(ours);
    settings.WriteSettingText("Files", "Target", "D:\\backup\\");
    settings.WriteSettingText("Files", "Source", Utf8FromUtf16(c.source));
    // The system writes UTF-16 into a file that starts as UTF-16.
    if (!c.in_the_code_page) WriteFile(systems, "\xFF\xFE");
    const std::wstring system_path = Utf16FromUtf8(systems);
    ASSERT_TRUE(
        ::WritePrivateProfileStringW(L"Files", L"Target", L"D:\\backup\\", system_path.c_str()));
    ASSERT_TRUE(
        ::WritePrivateProfileStringW(L"Files", L"Source", c.source.c_str(), system_path.c_str()));

    EXPECT_EQ(ReadFile(ours), ReadFile(systems));
    EXPECT_EQ(SystemProfileText(ours, L"Files", L"Source"), c.source);
    EXPECT_EQ(SystemProfileAnsiText(ours, "Files", "Source"), c.read_by_the_a_function);
    EXPECT_EQ(SystemProfileText(ours, L"Files", L"Target"), L"D:\\backup\\");
    EXPECT_EQ(SystemProfileAnsiText(ours, "Files", "Target"), "D:\\backup\\");
    EXPECT_EQ(SettingsFile(ours).ReadWholeSettingText("Files", "Source", ""),
              Utf8FromUtf16(c.source));
  }
}

}  // namespace
}  // namespace tarnwick
