#include "view/display_form.h"

#include <gtest/gtest.h>

#include "state/main_window_state.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

// Every character 10 pixels wide.
int Width(std::string_view text) { return 10 * static_cast<int>(CharacterCount(text)); }

struct DisplayCase {
  const char* name;
  const char* path;
  // Counted in characters, not bytes; the test multiplies it by 10 to match Width.
  int width_in_chars;
  const char* shown;
};

class DisplayFormTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayFormTest, ShortensLeadingFoldersOnlyWhenThePathDoesNotFit) {
  const DisplayCase& c = GetParam();
  const std::string shown = DisplayForm(c.path, Width, 10 * c.width_in_chars);
  EXPECT_EQ(shown, c.shown);
  // Also guards the table: an expected text wider than its own limit fails here even when
  // DisplayForm returns it.
  EXPECT_LE(Width(shown), 10 * c.width_in_chars);
}

// In DropsLeadingFolders the result takes 19 of 20 characters, and keeping "projects" too would
// take 28. In TheRootGivesWayBeforeANameIsCut the name with "..." and two separators fills all 33,
// so a leading "/" would be one too many.
const DisplayCase kSlashCases[] = {
    {"Fits", "/home/me", 8, "/home/me"},
    {"DropsLeadingFolders", "/home/someone/projects/nightly/backup", 20, "/.../nightly/backup"},
    {"KeepsTheLastNameAlone", "/home/someone/projects/backup", 11, "/.../backup"},
    {"CutsANameThatCannotFit", "/home/a-very-long-folder-name", 12, "...lder-name"},
    {"KeepsTheTrailingSeparator", "/home/someone/projects/backup/", 12, "/.../backup/"},
    {"FitsWithTheTrailingSeparator", "/home/me/", 9, "/home/me/"},
    {"KeepsTheFileName", "/home/someone/reports/2024/quarterly.txt", 23, "/.../2024/quarterly.txt"},
    {"KeepsTheEndOfAFolderThatCannotFit", "/home/a-very-long-folder-name/", 12, "...der-name/"},
    // Never part of a name that is not the last: the root goes first.
    {"TheRootGivesWayBeforeANameIsCut", "/home/backups/another_long_folder_name_two/", 33,
     ".../another_long_folder_name_two/"},
    {"CutsOnlyTheLastName", "/home/backups/another_long_folder_name_two/", 20,
     "..._folder_name_two/"},
    {"CutsWholeCharacters", "/home/\xC3\xA9t\xC3\xA9-\xC3\xA9t\xC3\xA9", 7,
     "...-\xC3\xA9t\xC3\xA9"}};

// The root stays whole: a drive's, or a network share's.
const DisplayCase kWindowsCases[] = {
    {"Fits", "C:\\home\\me", 10, "C:\\home\\me"},
    {"DropsLeadingFolders", "C:\\home\\someone\\projects\\nightly\\backup", 22,
     "C:\\...\\nightly\\backup"},
    {"KeepsTheShare", "\\\\server\\share\\projects\\nightly\\backup", 25,
     "\\\\server\\share\\...\\backup"},
    {"DriveRelative", "D:projects\\nightly\\backup", 16, "D:...\\backup"},
    {"KeepsTheTrailingSeparator", "C:\\home\\someone\\projects\\backup\\", 14, "C:\\...\\backup\\"},
    {"CutsANameThatCannotFit", "C:\\home\\a-very-long-folder-name", 12, "...lder-name"},
    {"TheDriveGivesWayBeforeANameIsCut", "Z:\\home\\backups\\another_long_folder_name_two\\", 35,
     "...\\another_long_folder_name_two\\"}};

// Case names become test names, so they must be unique within a table and hold no spaces or
// punctuation; the two tables may share names because only one is used.
INSTANTIATE_TEST_SUITE_P(Paths, DisplayFormTest,
                         testing::kPosix ? ::testing::ValuesIn(kSlashCases)
                                         : ::testing::ValuesIn(kWindowsCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
