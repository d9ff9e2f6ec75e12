// The Application event log, under the source "Tarnwick".
#pragma once

#include <windows.h>

#include "platform/event_log.h"

namespace tarnwick {

inline constexpr const wchar_t* kEventSource = L"Tarnwick";
// Every event is reported under this id, whose message in the program's message table is the
// event's own text: Event Viewer then shows the text as it is.
inline constexpr DWORD kEventId = 1;

class WindowsEventLog final : public EventLog {
 public:
  WindowsEventLog() = default;
  ~WindowsEventLog() override;
  WindowsEventLog(const WindowsEventLog&) = delete;
  WindowsEventLog& operator=(const WindowsEventLog&) = delete;

  void Report(EventType type, const std::string& text) override;

 private:
  HANDLE source_ = nullptr;  // opened at the first event
};

}  // namespace tarnwick
