// The settings file where Windows differs: its read-only attribute, and the lock beside it.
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
    const FileUpdateLock held(path, std::chrono::milliseconds(0));
    ASSERT_TRUE(held.Acquired());
    EXPECT_TRUE(fs::exists(NativePath(path + ".lock")));
    const FileUpdateLock second(path, std::chrono::milliseconds(50));
    EXPECT_FALSE(second.Acquired());
  }
  EXPECT_FALSE(fs::exists(NativePath(path + ".lock")));
  const FileUpdateLock again(path, std::chrono::milliseconds(0));
  EXPECT_TRUE(again.Acquired());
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

}  // namespace
}  // namespace tarnwick
