#include "platform/clock.h"

namespace tarnwick {

std::tm LocalCalendarTime(std::time_t when) {
  std::tm local{};
  localtime_s(&local, &when);  // the C runtime's own argument order
  return local;
}

}  // namespace tarnwick
