// The wall clock and the user's date and time conventions, as automatic names need them.
#pragma once

#include <array>
#include <ctime>
#include <string>

namespace tarnwick {

struct LocalDateTime {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime Now() const = 0;
};

// The local time from the operating system.
class SystemClock final : public Clock {
 public:
  LocalDateTime Now() const override;
};

// The calendar time of `when` in the local time zone, as each system's C library gives it.
std::tm LocalCalendarTime(std::time_t when);

// How the user's locale writes dates and times. The defaults are what a machine with no
// locale set gets.
struct LocaleFormats {
  // Pattern letters: d dd ddd dddd, M MM MMM MMMM, yy yyyy; '...' quotes literal text.
  std::string short_date_pattern = "M/d/yy";
  bool hour_leading_zero = false;
  bool twelve_hour_clock = true;
  std::string am_marker = "AM";
  std::string pm_marker = "PM";
  bool marker_before_hour = false;
  std::array<std::string, 12> short_month_names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> long_month_names = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
  // Sunday first.
  std::array<std::string, 7> short_day_names = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> long_day_names = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
};

}  // namespace tarnwick
