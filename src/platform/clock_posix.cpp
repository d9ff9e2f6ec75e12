#include "platform/clock.h"

namespace tarnwick {

std::tm LocalCalendarTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return local;
}

}  // namespace tarnwick
