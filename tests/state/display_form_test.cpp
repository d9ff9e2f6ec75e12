/*
 * Checks how DisplayForm fits a path into a label of limited width. Each DisplayCase gives a path,
 * a width in characters and the text expected. Width stands in for a real font, so the limit in
 * pixels is ten times the width in characters and no font metrics enter the results.
 */
#include "state/display_form.h"

#include <gtest/gtest.h>

#include "state/main_window_state.h"

namespace tarnwick {
namespace {

// Every character 10 pixels wide.
int Width(std::string_view text) { return 10 * static_cast<int>(CharacterCount(text)); }

struct DisplayCase {
  const char* name;
  const char* path;
  int width_in_chars;
  const char* shown;
};

class DisplayFormTest : public ::testing::TestWithParam<DisplayCase> {};

// The second check also holds the expected texts to their limit. In DropsLeadingFolders,
// "/.../nightly/backup" has 19 characters, 190 pixels of the 200 allowed, while keeping "projects"
// too would need 28 characters.
TEST_P(DisplayFormTest, ShortensLeadingFoldersOnlyWhenThePathDoesNotFit) {
  const DisplayCase& c = GetParam();
  const std::string shown = DisplayForm(c.path, Width, 10 * c.width_in_chars);
  EXPECT_EQ(shown, c.shown);
  EXPECT_LE(Width(shown), 10 * c.width_in_chars);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DisplayFormTest,
    ::testing::Values(
        DisplayCase{"Fits", "/home/me", 8, "/home/me"},
        DisplayCase{"DropsLeadingFolders", "/home/someone/projects/nightly/backup", 20,
                    "/.../nightly/backup"},
        DisplayCase{"KeepsTheLastNameAlone", "/home/someone/projects/backup", 11, "/.../backup"},
        DisplayCase{"CutsANameThatCannotFit", "/home/a-very-long-folder-name", 12, "...lder-name"},
        DisplayCase{"KeepsTheTrailingSeparator", "/home/someone/projects/backup/", 12,
                    "/.../backup/"},
        DisplayCase{"FitsWithTheTrailingSeparator", "/home/me/", 9, "/home/me/"},
        DisplayCase{"KeepsTheFileName", "/home/someone/reports/2024/quarterly.txt", 23,
                    "/.../2024/quarterly.txt"},
        DisplayCase{"KeepsTheEndOfAFolderThatCannotFit", "/home/a-very-long-folder-name/", 12,
                    "...der-name/"},
        DisplayCase{"CutsWholeCharacters", "/home/\xC3\xA9t\xC3\xA9-\xC3\xA9t\xC3\xA9", 7,
                    "...-\xC3\xA9t\xC3\xA9"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
