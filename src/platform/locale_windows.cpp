#include "platform/locale_windows.h"

#include <windows.h>

#include <optional>

#include "platform/utf16_windows.h"

namespace tarnwick {

namespace {

// The locale's value; nothing when the system has no such locale or value.
std::optional<std::string> Read(const wchar_t* locale, LCTYPE what) {
  const int length = ::GetLocaleInfoEx(locale, what, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring value(static_cast<std::size_t>(length), L'\0');
  if (::GetLocaleInfoEx(locale, what, value.data(), length) <= 0) return std::nullopt;
  value.resize(static_cast<std::size_t>(length - 1));  // the count includes the final NUL
  return Utf8FromUtf16(value);
}

void ReadNonEmpty(const wchar_t* locale, LCTYPE what, std::string& into) {
  if (auto value = Read(locale, what); value && !value->empty()) into = std::move(*value);
}

LocaleFormats FormatsOf(const wchar_t* locale) {
  LocaleFormats formats;
  ReadNonEmpty(locale, LOCALE_SSHORTDATE, formats.short_date_pattern);
  if (const auto time = Read(locale, LOCALE_STIMEFORMAT); time && !time->empty()) {
    ApplyTimePattern(*time, formats);
  }
  // An empty marker is the locale's own choice; naming then writes "am" and "pm".
  if (const auto am = Read(locale, LOCALE_S1159)) formats.am_marker = *am;
  if (const auto pm = Read(locale, LOCALE_S2359)) formats.pm_marker = *pm;
  for (int month = 0; month < 12; ++month) {
    ReadNonEmpty(locale, LOCALE_SABBREVMONTHNAME1 + month, formats.short_month_names[month]);
    ReadNonEmpty(locale, LOCALE_SMONTHNAME1 + month, formats.long_month_names[month]);
  }
  // Windows counts the days from Monday, the names here from Sunday.
  for (int day = 0; day < 7; ++day) {
    const std::size_t sunday_first = static_cast<std::size_t>((day + 1) % 7);
    ReadNonEmpty(locale, LOCALE_SABBREVDAYNAME1 + day, formats.short_day_names[sunday_first]);
    ReadNonEmpty(locale, LOCALE_SDAYNAME1 + day, formats.long_day_names[sunday_first]);
  }
  return formats;
}

}  // namespace

void ApplyTimePattern(std::string_view pattern, LocaleFormats& formats) {
  std::size_t hour = std::string_view::npos;
  std::size_t marker = std::string_view::npos;
  bool quoted = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    if ((c == 'h' || c == 'H') && hour == std::string_view::npos) hour = i;
    if (c == 't' && marker == std::string_view::npos) marker = i;
  }
  if (hour == std::string_view::npos) return;  // no hour: nothing to learn from it
  formats.twelve_hour_clock = pattern[hour] == 'h';
  formats.hour_leading_zero = hour + 1 < pattern.size() && pattern[hour + 1] == pattern[hour];
  // A 12-hour clock without a marker still names the half of the day ("am"/"pm" at the end).
  formats.marker_before_hour = marker != std::string_view::npos && marker < hour;
}

LocaleFormats UserLocaleFormats() { return FormatsOf(LOCALE_NAME_USER_DEFAULT); }

LocaleFormats LocaleFormatsNamed(const std::string& locale_name) {
  const std::wstring name = Utf16FromUtf8(locale_name);
  if (::IsValidLocaleName(name.c_str()) == 0) return LocaleFormats{};
  return FormatsOf(name.c_str());
}

}  // namespace tarnwick
