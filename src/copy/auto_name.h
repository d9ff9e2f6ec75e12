// The pieces of a copy's destination path, automatic date-and-time names included.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace tarnwick {

// The date in the locale's short pattern, with "-" wherever the pattern separates its parts.
// Neither part holds a path separator or an invisible direction mark.
std::string DatePart(const LocalDateTime& date, const LocaleFormats& locale);

// Hours, minutes and seconds joined by "-", with the AM/PM marker on a 12-hour clock.
std::string TimePart(const LocalDateTime& time, const LocaleFormats& locale);

// At most 5 characters of the file name after its first ".", or of the whole name without one.
std::string ExtensionPart(std::string_view file_name);

struct AutoName {
  std::string date_part;
  std::string time_part;
  // From 2 on, " (2)", " (3)", ... before the extension: the next free name for a move, which
  // never replaces a file.
  int number = 1;
};

// The target folder text, one separator where it needs one, then the source's file name or the
// date-and-time name with the source's extension.
std::string ComposeDestinationPath(std::string_view target, std::string_view source,
                                   const std::optional<AutoName>& auto_name);

}  // namespace tarnwick
