// The system's log of what programs did while nobody watched: on Windows the Application event
// log, which is where an administrator looks after a scheduled task.
#pragma once

#include <string>

namespace tarnwick {

enum class EventType { kInformation, kWarning, kError };

class EventLog {
 public:
  virtual ~EventLog() = default;
  // Records one event; a log that cannot be written to loses it, as nothing else could be told.
  virtual void Report(EventType type, const std::string& text) = 0;
};

}  // namespace tarnwick
