/*
 * Checks how path texts are cut into folder part, file name and root, and which characters and
 * endings they may have. One parameterized test runs the same five checks on each row of a table,
 * and testing::kPosix picks the Linux or the Windows table, so a single run covers only one of
 * them. Two plain tests follow, for characters a file name may not hold and for adding a missing
 * separator.
 */
#include "platform/path_text.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/test_support.h"

namespace tarnwick {
namespace {

struct PathCase {
  const char* name;
  const char* path;
  // In each row folder_part and file_name joined give path back, so folder_part keeps all its
  // separators, as "/a//" does.
  const char* folder_part;
  const char* file_name;
  // A root does not make a path absolute: "C:a.txt" has a root of 2 and "\a.txt" one of 1, and
  // both are relative.
  std::size_t root_length;
  bool absolute;
  const char* without_trailing;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class PathTextTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathTextTest, SplitsAtTheSystemsSeparatorsAndKeepsRootsWhole) {
  const PathCase& c = GetParam();
  EXPECT_EQ(FolderPart(c.path), c.folder_part);
  EXPECT_EQ(FileNamePart(c.path), c.file_name);
  EXPECT_EQ(RootLength(c.path), c.root_length);
  EXPECT_EQ(IsAbsolutePath(c.path), c.absolute);
  EXPECT_EQ(WithoutTrailingSeparators(c.path), c.without_trailing);
}

// Trimming stops at the root: "/a//" becomes "/a", but "//" becomes "/" and not an empty text.
const PathCase kLinuxPaths[] = {
    {"File", "/a/b.txt", "/a/", "b.txt", 1, true, "/a/b.txt"},
    {"Root", "/", "/", "", 1, true, "/"},
    {"RootTwice", "//", "//", "", 1, true, "/"},
    {"TrailingSeparators", "/a//", "/a//", "", 1, true, "/a"},
    {"Relative", "a/b", "a/", "b", 0, false, "a/b"},
    {"BareName", "a.txt", "", "a.txt", 0, false, "a.txt"},
    {"BackslashAndColonAreNameCharacters", "c:\\a\\b", "", "c:\\a\\b", 0, false, "c:\\a\\b"}};

// A share's root spans server and share: 2 + 6 + 1 + 5 = 14 characters for "\\server\share", 15
// with the separator after it, which trimming then keeps.
const PathCase kWindowsPaths[] = {
    {"File", "C:\\a\\b.txt", "C:\\a\\", "b.txt", 3, true, "C:\\a\\b.txt"},
    {"DriveRoot", "C:\\", "C:\\", "", 3, true, "C:\\"},
    {"DriveRootTwice", "C:\\\\", "C:\\\\", "", 3, true, "C:\\"},
    {"FolderWithSeparator", "d:\\backup\\", "d:\\backup\\", "", 3, true, "d:\\backup"},
    // A drive alone is that drive's current folder: relative, and its ":" ends the folder part.
    {"DriveAlone", "C:", "C:", "", 2, false, "C:"},
    {"DriveRelative", "C:a.txt", "C:", "a.txt", 2, false, "C:a.txt"},
    {"CurrentDrivesRoot", "\\a.txt", "\\", "a.txt", 1, false, "\\a.txt"},
    {"Share", "\\\\server\\share\\a.txt", "\\\\server\\share\\", "a.txt", 15, true,
     "\\\\server\\share\\a.txt"},
    {"ShareRoot", "\\\\server\\share\\", "\\\\server\\share\\", "", 15, true,
     "\\\\server\\share\\"},
    {"ShareWithoutSeparator", "\\\\server\\share", "\\\\server\\", "share", 14, true,
     "\\\\server\\share"},
    {"Relative", "a\\b", "a\\", "b", 0, false, "a\\b"},
    // "/" is no separator of the program's: a name keeps it, as the path texts it is given do.
    {"Slash", "a/b", "", "a/b", 0, false, "a/b"}};

// The suffix after each test's name comes from the row, so names must be unique within a table and
// hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Paths, PathTextTest,
                         testing::kPosix ? ::testing::ValuesIn(kLinuxPaths)
                                         : ::testing::ValuesIn(kWindowsPaths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PathTextTest, ForbiddenNameCharactersAreTheSystemsOwn) {
  const std::string windows_only = "<>:\"\\|?*\x01\t\x1f";
  for (char c : windows_only) EXPECT_EQ(IsForbiddenInName(c), !testing::kPosix) << int(c);
  EXPECT_TRUE(IsForbiddenInName('/'));
  // The last two bytes are one UTF-8 letter. Where char is signed they are negative, so a plain
  // "below 0x20" comparison would wrongly forbid them.
  for (char c : std::string("aZ09 .-_'\xC3\xA9")) EXPECT_FALSE(IsForbiddenInName(c)) << int(c);
}

TEST(PathTextTest, TrailingSeparatorIsAddedOnlyWhereMissing) {
  using testing::Native;
  EXPECT_EQ(WithTrailingSeparator(Native("/a")), Native("/a/"));
  EXPECT_EQ(WithTrailingSeparator(Native("/a/")), Native("/a/"));
  // A separator added to an empty text would turn it into a root.
  EXPECT_EQ(WithTrailingSeparator(""), "");
  if (!testing::kPosix) {
    // "C:\" would name the drive's root instead of its current folder.
    EXPECT_EQ(WithTrailingSeparator("C:"), "C:");
  }
}

}  // namespace
}  // namespace tarnwick
