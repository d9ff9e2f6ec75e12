/*
 * Builds the path a copy is written to, working on text alone. DatePart and TimePart render a
 * local time by the locale's formats and pass the result through NamePiece, which makes it fit for
 * a file name. ComposeDestinationPath takes such pieces in an AutoName and adds the source's
 * shortened extension, or uses the source's own file name when there is no AutoName.
 */
#include "copy/auto_name.h"

#include <chrono>

#include "platform/path_text.h"

namespace tarnwick {

namespace {

constexpr char kNameSeparator = '-';

// The remainder serves years: 2024 gives "24" and 2005 gives "05".
std::string TwoDigits(int value) {
  std::string text = std::to_string(value % 100);
  return text.size() < 2 ? "0" + text : text;
}

std::string Number(int value, bool leading_zero) {
  return leading_zero ? TwoDigits(value) : std::to_string(value);
}

int DayOfWeek(const LocalDateTime& date) {  // 0 is Sunday
  const std::chrono::year_month_day day{std::chrono::year(date.year),
                                        std::chrono::month(static_cast<unsigned>(date.month)),
                                        std::chrono::day(static_cast<unsigned>(date.day))};
  return static_cast<int>(std::chrono::weekday(std::chrono::sys_days(day)).c_encoding());
}

// A separator inside a name would turn part of it into a folder, and the system refuses a name
// with any other forbidden character.
std::string WithoutPathSeparators(std::string text) {
  for (char& c : text) {
    if (IsForbiddenInName(c)) c = kNameSeparator;
  }
  return text;
}

// Marks that only steer the direction of the text around them (LRM, RLM, ALM): some locales put
// them into their patterns, and in a file name they are invisible characters nobody can type.
std::string WithoutDirectionMarks(std::string text) {
  static constexpr std::string_view kMarks[] = {"\xE2\x80\x8E", "\xE2\x80\x8F", "\xD8\x9C"};
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    bool mark = false;
    for (const std::string_view m : kMarks) {
      // After a match nothing is written and the scan resumes behind the mark, so several marks in
      // a row all go.
      if (std::string_view(text).substr(i, m.size()) == m) {
        i += m.size();
        mark = true;
        break;
      }
    }
    if (!mark) out += text[i++];
  }
  return out;
}

// What a date or time part may put into a file name.
std::string NamePiece(std::string text) {
  return WithoutDirectionMarks(WithoutPathSeparators(std::move(text)));
}

// Counts only bytes that begin a character; UTF-8 continuation bytes (10xxxxxx) ride along, so the
// cut never splits one. The result is a view into `text` and lives no longer than it does.
std::string_view Utf8Prefix(std::string_view text, std::size_t characters) {
  std::size_t end = 0;
  std::size_t seen = 0;
  while (end < text.size()) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && seen++ == characters) break;
    ++end;
  }
  return text.substr(0, end);
}

}  // namespace

// Reads the pattern in runs of one repeated character, whose length picks the form. For 5 March
// 2024, "dd/MM/yyyy" gives "05-03-2024" and "d/M/yy" gives "5-3-24".
std::string DatePart(const LocalDateTime& date, const LocaleFormats& locale) {
  const std::string_view pattern = locale.short_date_pattern;
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') {  // quoted text, '' for a quote
      // In "d 'de' MMMM" the quoted "de" is copied as it stands, so its d is not taken for a day.
      // A quote that is never closed takes the rest of the pattern.
      const std::size_t close = pattern.find('\'', i + 1);
      if (close == i + 1) {
        out += '\'';
      } else {
        out.append(pattern.substr(i + 1, close == std::string_view::npos ? close : close - i - 1));
      }
      i = close == std::string_view::npos ? pattern.size() : close + 1;
      continue;
    }
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    switch (c) {
      case 'd':
        if (run <= 2) {
          out += Number(date.day, run == 2);
        } else {
          const auto& names = run == 3 ? locale.short_day_names : locale.long_day_names;
          // The day names must start with Sunday, to match DayOfWeek's 0.
          out += names[static_cast<std::size_t>(DayOfWeek(date))];
        }
        break;
      case 'M':
        if (run <= 2) {
          out += Number(date.month, run == 2);
        } else {
          const auto& names = run == 3 ? locale.short_month_names : locale.long_month_names;
          // January stands at index 0, so the month must lie in 1 to 12.
          out += names[static_cast<std::size_t>(date.month - 1)];
        }
        break;
      case 'y':
        out += run <= 2 ? TwoDigits(date.year) : std::to_string(date.year);
        break;
      case '/':
        out.append(run, kNameSeparator);
        break;
      default:
        out.append(run, c);
    }
    i += run;
  }
  return NamePiece(std::move(out));
}

std::string TimePart(const LocalDateTime& time, const LocaleFormats& locale) {
  int hour = time.hour;
  // Hours 0 and 12 both become 12, and 15 becomes 3.
  if (locale.twelve_hour_clock) hour = hour % 12 == 0 ? 12 : hour % 12;
  std::string out = Number(hour, locale.hour_leading_zero) + kNameSeparator +
                    TwoDigits(time.minute) + kNameSeparator + TwoDigits(time.second);
  if (locale.twelve_hour_clock) {
    // Taken from the 24-hour value, as `hour` no longer tells midnight from noon.
    const bool morning = time.hour < 12;
    std::string marker = morning ? locale.am_marker : locale.pm_marker;
    // Without a marker, 3 in the morning and 3 in the afternoon would give the same name.
    if (marker.empty()) marker = morning ? "am" : "pm";
    out = locale.marker_before_hour ? marker + " " + out : out + " " + marker;
  }
  return NamePiece(std::move(out));
}

std::string ExtensionPart(std::string_view file_name) {
  // The first dot counts, not the last: "archive.tar.gz" leaves "tar.gz", cut to "tar.g". "README"
  // has no dot and gives "READM".
  const std::size_t dot = file_name.find('.');
  const std::string_view rest =
      dot == std::string_view::npos ? file_name : file_name.substr(dot + 1);
  return std::string(Utf8Prefix(rest, 5));
}

std::string ComposeDestinationPath(std::string_view target, std::string_view source,
                                   const std::optional<AutoName>& auto_name) {
  const std::string file_name = FileNamePart(source);
  std::string path = WithTrailingSeparator(target);
  if (auto_name) {
    // With date "2024-03-05", time "14-07-09", number 2 and source "photo.jpeg" the name is
    // "2024-03-05-14-07-09 (2).jpeg"; number 1 adds no suffix.
    path += auto_name->date_part + kNameSeparator + auto_name->time_part;
    if (auto_name->number > 1) path += " (" + std::to_string(auto_name->number) + ")";
    path += "." + ExtensionPart(file_name);
  } else {
    path += file_name;
  }
  return path;
}

}  // namespace tarnwick
