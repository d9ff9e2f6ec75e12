#include "platform/clock.h"

namespace tarnwick {

LocalDateTime SystemClock::Now() const {
  const std::tm local = LocalCalendarTime(std::time(nullptr));
  return LocalDateTime{.year = local.tm_year + 1900,
                       .month = local.tm_mon + 1,
                       .day = local.tm_mday,
                       .hour = local.tm_hour,
                       .minute = local.tm_min,
                       .second = local.tm_sec};
}

}  // namespace tarnwick
