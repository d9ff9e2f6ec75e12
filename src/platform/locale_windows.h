// The date and time conventions Windows keeps for the user, as automatic names need them.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace tarnwick {

// The user's own settings; whatever the system gives none of keeps its default.
LocaleFormats UserLocaleFormats();

// The same for a named locale ("de-DE"); all defaults for a name the system does not know.
LocaleFormats LocaleFormatsNamed(const std::string& locale_name);

// What a Windows time pattern ("h:mm:ss tt", "HH:mm:ss", "tt hh:mm:ss") says about the hour and
// the AM/PM marker: h is the 12-hour clock, H the 24-hour one, doubled with a leading zero; t
// marks where the marker goes. Quoted text is not read.
void ApplyTimePattern(std::string_view pattern, LocaleFormats& formats);

}  // namespace tarnwick
