// The temporary file of a replacement on Windows, which has no files without names.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/replacement_file.h"
#include "platform/utf16_windows.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

using testing::TempFolder;
using testing::WriteFile;

// While it is written it is hidden, nobody else may delete it (a sweep for leftovers would),
// and once its handle is gone without a commit, so is it.
TEST(ReplacementFileWindowsTest, TemporaryFileIsHiddenHeldAndGoneWithItsHandle) {
  TempFolder folder;
  WriteFile(folder / "file.txt", "old");
  {
    ReplacementFile file(folder / "file.txt");
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.WriteAll("new", 3));
    std::vector<std::string> names = testing::NamesIn(PathText(folder.Path()));
    ASSERT_EQ(names.size(), 2u);
    const std::string temporary = folder / names[0];
    EXPECT_TRUE(names[0].starts_with(kTemporaryPrefix)) << names[0];
    EXPECT_NE(::GetFileAttributesW(Utf16FromUtf8(temporary).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_FALSE(::DeleteFileW(Utf16FromUtf8(temporary).c_str()));
    // Windows refuses any open of a file marked for deletion; Wine refuses for the sharing.
    const DWORD error = ::GetLastError();
    EXPECT_TRUE(error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED) << error;
  }
  EXPECT_EQ(testing::NamesIn(PathText(folder.Path())), std::vector<std::string>{"file.txt"});
  EXPECT_EQ(testing::ReadFile(folder / "file.txt"), "old");
}

}  // namespace
}  // namespace tarnwick
