#include "platform/event_log_windows.h"

#include "platform/utf16_windows.h"

namespace tarnwick {

namespace {

WORD NativeType(EventType type) {
  switch (type) {
    case EventType::kError:
      return EVENTLOG_ERROR_TYPE;
    case EventType::kWarning:
      return EVENTLOG_WARNING_TYPE;
    case EventType::kInformation:
      break;
  }
  return EVENTLOG_INFORMATION_TYPE;
}

}  // namespace

WindowsEventLog::~WindowsEventLog() {
  if (source_ != nullptr) ::DeregisterEventSource(source_);
}

void WindowsEventLog::Report(EventType type, const std::string& text) {
  // An unregistered source still writes to the Application log; only Event Viewer's lookup of
  // the message needs the registration the README describes.
  if (source_ == nullptr) source_ = ::RegisterEventSourceW(nullptr, kEventSource);
  if (source_ == nullptr) return;
  const std::wstring wide = Utf16FromUtf8(text);
  const wchar_t* strings[] = {wide.c_str()};
  ::ReportEventW(source_, NativeType(type), 0, kEventId, nullptr, 1, 0, strings, nullptr);
}

}  // namespace tarnwick
