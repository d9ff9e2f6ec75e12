/*
 * Checks how Windows locale data becomes LocaleFormats, and how DatePart and TimePart turn that
 * into text for a file name. Time patterns are first fed straight to ApplyTimePattern; after that
 * whole locales are read, by name or as the user's own, and followed through to the finished date
 * and time of one fixed afternoon.
 */
#include "platform/locale_windows.h"

#include <gtest/gtest.h>

#include "copy/auto_name.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

struct TimePatternCase {
  const char* pattern;
  bool twelve_hour_clock;
  bool hour_leading_zero;
  bool marker_before_hour;
};

class TimePatternTest : public ::testing::TestWithParam<TimePatternCase> {};

// ApplyTimePattern changes the formats it is given, here a set of defaults, so each flag is
// checked after the call.
TEST_P(TimePatternTest, ReadsTheHourAndWhereTheMarkerGoes) {
  LocaleFormats formats;
  ApplyTimePattern(GetParam().pattern, formats);
  EXPECT_EQ(formats.twelve_hour_clock, GetParam().twelve_hour_clock);
  EXPECT_EQ(formats.hour_leading_zero, GetParam().hour_leading_zero);
  EXPECT_EQ(formats.marker_before_hour, GetParam().marker_before_hour);
}

// A small h means a twelve-hour clock, a doubled letter a leading zero, and tt ahead of the hour
// puts the marker first: "tt hh:mm:ss" sets all three. The quoted 'heure' has to be skipped, or
// its h would be taken for a twelve-hour clock without a leading zero. The last pattern has no tt,
// so the h alone decides.
INSTANTIATE_TEST_SUITE_P(
    Patterns, TimePatternTest,
    ::testing::Values(TimePatternCase{"h:mm:ss tt", true, false, false},  // en-US
                      TimePatternCase{"HH:mm:ss", false, true, false},    // de-DE
                      TimePatternCase{"H:mm:ss", false, false, false},    // ja-JP
                      TimePatternCase{"tt hh:mm:ss", true, true, true},   // zh-TW
                      TimePatternCase{"tt h:mm:ss", true, false, true},   // ko-KR
                      TimePatternCase{"'heure' HH:mm:ss", false, true, false},
                      TimePatternCase{"h:mm:ss", true, false, false}));

TEST(LocaleWindowsTest, ReadsANamedLocalesPatternsAndNames) {
  const LocaleFormats germany = LocaleFormatsNamed("de-DE");
  // Windows writes the day and month with leading zeros, Wine without.
  EXPECT_TRUE(germany.short_date_pattern == "dd.MM.yyyy" ||
              germany.short_date_pattern == "d.M.yyyy")
      << germany.short_date_pattern;
  EXPECT_FALSE(germany.twelve_hour_clock);
  EXPECT_TRUE(germany.hour_leading_zero);
  // Months count from 0 for January, so 2 is March; days count from 0 for Sunday.
  EXPECT_EQ(germany.long_month_names[2], "M\xC3\xA4rz");  // UTF-8 from UTF-16
  EXPECT_EQ(germany.long_day_names[0], "Sonntag");
  EXPECT_EQ(DatePart(testing::kAfternoon, germany),
            germany.short_date_pattern == "dd.MM.yyyy" ? "19.06.2001" : "19.6.2001");
  EXPECT_EQ(TimePart(testing::kAfternoon, germany), "15-45-12");

  const LocaleFormats states = LocaleFormatsNamed("en-US");
  EXPECT_EQ(states.short_date_pattern, "M/d/yyyy");
  EXPECT_TRUE(states.twelve_hour_clock);
  EXPECT_EQ(states.am_marker, "AM");
  EXPECT_EQ(states.pm_marker, "PM");
  EXPECT_EQ(states.long_day_names[1], "Monday");
  // The slashes of M/d/yyyy become hyphens, while the dots of the German date stay.
  EXPECT_EQ(DatePart(testing::kAfternoon, states), "6-19-2001");
  // 15:45:12 is 3 in the afternoon without a leading zero, and the colons become hyphens too.
  EXPECT_EQ(TimePart(testing::kAfternoon, states), "3-45-12 PM");
}

// A name Windows does not know raises nothing and leaves the fields compared here as a default
// LocaleFormats has them.
TEST(LocaleWindowsTest, UnknownLocaleKeepsTheDefaults) {
  const LocaleFormats unknown = LocaleFormatsNamed("xx-nowhere");
  const LocaleFormats defaults;
  EXPECT_EQ(unknown.short_date_pattern, defaults.short_date_pattern);
  EXPECT_EQ(unknown.am_marker, defaults.am_marker);
  EXPECT_EQ(unknown.long_month_names, defaults.long_month_names);
}

TEST(LocaleWindowsTest, UsersLocaleGivesAUsableName) {
  // Whatever the machine's locale, it must make a file name: a date and a time part that hold
  // no separator.
  const LocaleFormats user = UserLocaleFormats();
  EXPECT_FALSE(user.short_date_pattern.empty());
  for (const std::string& part :
       {DatePart(testing::kAfternoon, user), TimePart(testing::kAfternoon, user)}) {
    EXPECT_FALSE(part.empty());
    // A slash or backslash would split the name into folders, and Windows does not allow a colon
    // in a file name.
    EXPECT_EQ(part.find_first_of("\\/:"), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace tarnwick
