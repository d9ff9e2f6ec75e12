/*
 * Checks how a copy's file name and full path are put together from a date, a time, a locale's
 * formats and the source's name. Most tests run over tables: a row holds the input and the exact
 * text expected, and one TEST_P body compares them. The locale builders start from a default
 * LocaleFormats and change only what their row needs, so the defaults are tested along with the
 * changes. Expectations that depend on the system are chosen by testing::kPosix.
 */
#include "copy/auto_name.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace tarnwick {
namespace {

using testing::kAfternoon;

// Single letters give unpadded numbers, so 5 December 2024 becomes "12-5-24". Minutes and seconds
// are padded all the same: 9:05:07 gives "9-05-07 AM".
LocaleFormats UnitedStates() {
  LocaleFormats locale;
  locale.short_date_pattern = "M/d/yy";
  return locale;
}

// The dots stay in the name, unlike slashes. The 24-hour clock drops the marker, and the leading
// zero turns hour 7 into "07".
LocaleFormats Germany() {
  LocaleFormats locale;
  locale.short_date_pattern = "dd.MM.yy";
  locale.hour_leading_zero = true;
  locale.twelve_hour_clock = false;
  return locale;
}

LocaleFormats Britain() {
  LocaleFormats locale;
  locale.short_date_pattern = "dd/MM/yyyy";
  locale.hour_leading_zero = true;
  locale.twelve_hour_clock = false;
  return locale;
}

// The marker goes in front of the hour with a space between them, and its bytes must come through
// unchanged.
LocaleFormats MarkerFirst() {
  LocaleFormats locale;
  locale.short_date_pattern = "yyyy/M/d";
  locale.am_marker = "\xE4\xB8\x8A\xE5\x8D\x88";
  locale.pm_marker = "\xE4\xB8\x8B\xE5\x8D\x88";
  locale.marker_before_hour = true;
  return locale;
}

// With both markers empty the time still ends in a lower-case "am", where the defaults give upper
// case. Its row uses 3 in the morning, so only the morning side is exercised.
LocaleFormats EmptyMarkers() {
  LocaleFormats locale;
  locale.am_marker.clear();
  locale.pm_marker.clear();
  return locale;
}

// Quoted text is copied literally and a doubled quote stands for one quote, hence the ending "at
// '".
LocaleFormats Named() {
  LocaleFormats locale;
  locale.short_date_pattern = "ddd d MMM yyyy 'at' ''";
  return locale;
}

// Arabic (Egypt) as Qt describes it: right-to-left marks around the date separators.
LocaleFormats Egypt() {
  LocaleFormats locale;
  locale.short_date_pattern = "d\xE2\x80\x8F/M\xE2\x80\x8F/yyyy";
  locale.am_marker = "\xD8\xB5";
  locale.pm_marker = "\xD9\x85";
  return locale;
}

// Every direction mark there is (LRM, RLM, ALM), in the pattern and in the markers.
LocaleFormats DirectionMarks() {
  LocaleFormats locale;
  // The literal is split after the first mark because "d" is a hexadecimal digit: written directly
  // behind \x8E it would be read as part of that escape. The "A" of the morning marker needs the
  // same split.
  locale.short_date_pattern =
      "\xE2\x80\x8E"
      "d.\xD8\x9CM.\xE2\x80\x8Fyy";
  locale.am_marker =
      "\xE2\x80\x8F"
      "AM\xD8\x9C";
  locale.pm_marker =
      "\xE2\x80\x8E"
      "PM\xE2\x80\x8F";
  return locale;
}

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters, digits and underscores.
struct NameCase {
  const char* name;
  LocaleFormats locale;
  LocalDateTime when;
  std::string date_part;
  std::string time_part;
};

class AutoNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(AutoNameTest, FormatsDateAndTimeForAFileName) {
  const NameCase& c = GetParam();
  EXPECT_EQ(DatePart(c.when, c.locale), c.date_part);
  EXPECT_EQ(TimePart(c.when, c.locale), c.time_part);
}

// The midnight and noon rows hold the edges of the 12-hour clock: hour 0 gives "12-00-00 AM" and
// hour 12 gives "12-30-00 PM".
INSTANTIATE_TEST_SUITE_P(
    Locales, AutoNameTest,
    ::testing::Values(
        NameCase{"no_locale", LocaleFormats{}, kAfternoon, "6-19-01", "3-45-12 PM"},
        NameCase{"us_morning", UnitedStates(), {2024, 12, 5, 9, 5, 7}, "12-5-24", "9-05-07 AM"},
        NameCase{"us_midnight", UnitedStates(), {2024, 1, 1, 0, 0, 0}, "1-1-24", "12-00-00 AM"},
        NameCase{"us_noon", UnitedStates(), {2024, 1, 1, 12, 30, 0}, "1-1-24", "12-30-00 PM"},
        NameCase{"germany_keeps_dots", Germany(), {2024, 3, 4, 7, 8, 9}, "04.03.24", "07-08-09"},
        NameCase{"britain", Britain(), {2009, 11, 30, 23, 59, 58}, "30-11-2009", "23-59-58"},
        NameCase{"marker_before_hour", MarkerFirst(), kAfternoon, "2001-6-19",
                 "\xE4\xB8\x8B\xE5\x8D\x88 3-45-12"},
        NameCase{
            "empty_markers", EmptyMarkers(), {2001, 6, 19, 3, 45, 12}, "6-19-01", "3-45-12 am"},
        NameCase{"names_and_quotes", Named(), kAfternoon, "Tue 19 Jun 2001 at '", "3-45-12 PM"},
        NameCase{"egypt_without_marks", Egypt(), kAfternoon, "19-6-2001", "3-45-12 \xD9\x85"},
        NameCase{"every_direction_mark", DirectionMarks(), kAfternoon, "19.6.01", "3-45-12 PM"}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST is registered as AutoNameTest, while the table's cases run as Locales/AutoNameTest,
// so the two do not clash.
TEST(AutoNameTest, NeverPutsAFolderSeparatorIntoTheName) {
  LocaleFormats locale;
  // The slash is quoted, so it reaches the result as literal text and not as a date separator; it
  // must become "-" even so.
  locale.short_date_pattern = "d'/'M";
  locale.pm_marker = "p/m";
  EXPECT_EQ(DatePart(kAfternoon, locale), "19-6");
  EXPECT_EQ(TimePart(kAfternoon, locale), "3-45-12 p-m");
}

TEST(AutoNameTest, LeavesOutWhatTheSystemForbidsInAName) {
  LocaleFormats locale;
  // The single quotes make the whole pattern literal, so letters such as "d" and "h" are not read
  // as fields. Each of the nine special characters, the tab included, turns into one "-" where it
  // is refused.
  locale.short_date_pattern = "'a<b>c:d\"e\\f|g?h*i\ti'";
  locale.am_marker = "a:m";
  // Windows refuses all of these in a name; Linux only the "/".
  EXPECT_EQ(DatePart(kAfternoon, locale),
            testing::kPosix ? "a<b>c:d\"e\\f|g?h*i\ti" : "a-b-c-d-e-f-g-h-i-i");
  EXPECT_EQ(TimePart({2001, 6, 19, 9, 0, 0}, locale),
            testing::kPosix ? "9-00-00 a:m" : "9-00-00 a-m");
}

struct ExtensionCase {
  const char* file_name;
  const char* extension;
};

class ExtensionPartTest : public ::testing::TestWithParam<ExtensionCase> {};

// The first dot counts, not the last: "archive.tar.gz" gives "tar.g". Without a dot the count
// starts at the beginning of the name, so "README" gives "READM".
TEST_P(ExtensionPartTest, TakesFiveCharactersAfterTheFirstDot) {
  EXPECT_EQ(ExtensionPart(GetParam().file_name), GetParam().extension);
}

// The last two rows show that characters are counted and not bytes: their five characters take
// eight bytes, and a limit of five bytes would keep only three of them.
INSTANTIATE_TEST_SUITE_P(
    Names, ExtensionPartTest,
    ::testing::Values(ExtensionCase{"report.txt", "txt"}, ExtensionCase{"archive.tar.gz", "tar.g"},
                      ExtensionCase{"a.b.c", "b.c"}, ExtensionCase{"README", "READM"},
                      ExtensionCase{"abc", "abc"}, ExtensionCase{"photo.jpeg2000", "jpeg2"},
                      ExtensionCase{".profile", "profi"}, ExtensionCase{"name.", ""},
                      ExtensionCase{"x.\xC3\xA9t\xC3\xA9s\xC3\xA9", "\xC3\xA9t\xC3\xA9s\xC3\xA9"},
                      ExtensionCase{"x.\xC3\xA9t\xC3\xA9s\xC3\xA9z",
                                    "\xC3\xA9t\xC3\xA9s\xC3\xA9"}));

struct PathCase {
  const char* target;
  const char* source;
  bool auto_name;
  const char* destination;
};

class ComposeDestinationPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(ComposeDestinationPathTest, PutsOneSeparatorBetweenFolderAndName) {
  const PathCase& c = GetParam();
  // Without an AutoName the source's own file name is kept. With one, date, time and extension are
  // joined as "6-19-01" + "-" + "3-45-12 PM" + "." + "txt".
  const std::optional<AutoName> auto_name =
      c.auto_name ? std::optional<AutoName>(AutoName{"6-19-01", "3-45-12 PM"}) : std::nullopt;
  EXPECT_EQ(ComposeDestinationPath(testing::Native(c.target), testing::Native(c.source), auto_name),
            testing::Native(c.destination));
}

// Written with "/": testing::Native makes them this system's paths.
INSTANTIATE_TEST_SUITE_P(Paths, ComposeDestinationPathTest,
                         ::testing::Values(PathCase{"/backup", "/x/a.txt", false, "/backup/a.txt"},
                                           PathCase{"/backup/", "/x/a.txt", false, "/backup/a.txt"},
                                           PathCase{"/", "/x/a.txt", false, "/a.txt"},
                                           PathCase{"", "/x/a.txt", false, "a.txt"},
                                           PathCase{"Target", "a.txt", false, "Target/a.txt"},
                                           PathCase{"/backup", "/data/report.txt", true,
                                                    "/backup/6-19-01-3-45-12 PM.txt"},
                                           PathCase{"/backup/", "/x/README", true,
                                                    "/backup/6-19-01-3-45-12 PM.READM"}));

// These paths are passed on exactly as written, without testing::Native, because the separators
// themselves are under test.
struct SystemPathCase {
  const char* name;
  const char* target;
  const char* source;
  const char* destination;
};

class SystemPathTest : public ::testing::TestWithParam<SystemPathCase> {};

TEST_P(SystemPathTest, FollowsTheSystemsOwnSeparators) {
  const SystemPathCase& c = GetParam();
  EXPECT_EQ(ComposeDestinationPath(c.target, c.source, std::nullopt), c.destination);
}

const SystemPathCase kLinuxPaths[] = {
    // A ":" or a backslash is an ordinary character of a name here.
    {"ColonInNames", "/mnt/c:", "/x/a:b.txt", "/mnt/c:/a:b.txt"},
    {"BackslashInNames", "/mnt/a\\b", "/x/c\\d.txt", "/mnt/a\\b/c\\d.txt"}};

// "D:\" already ends in a separator and gets no second one. In the source "D:a.txt" the name
// starts after the colon, although there is no backslash.
const SystemPathCase kWindowsPaths[] = {
    {"DriveRoot", "D:\\", "C:\\x\\a.txt", "D:\\a.txt"},
    // "D:" is the drive's current folder: no separator goes after its ":".
    {"DriveRelative", "D:", "C:\\x\\a.txt", "D:a.txt"},
    {"DriveRelativeFolder", "D:backup", "C:\\x\\a.txt", "D:backup\\a.txt"},
    {"Share", "\\\\server\\share", "\\\\server\\other\\a.txt", "\\\\server\\share\\a.txt"},
    {"SourceOnADriveAlone", "C:\\backup", "D:a.txt", "C:\\backup\\a.txt"},
    // "/" is no separator of the program's own: it stays part of the folder text.
    {"SlashInTarget", "C:/backup", "C:\\x\\a.txt", "C:/backup\\a.txt"}};

// Both tables are compiled everywhere, but only the running system's is used. ValuesIn gives the
// same generator type for arrays of different lengths, which lets the conditional choose between
// them.
INSTANTIATE_TEST_SUITE_P(Paths, SystemPathTest,
                         testing::kPosix ? ::testing::ValuesIn(kLinuxPaths)
                                         : ::testing::ValuesIn(kWindowsPaths),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
