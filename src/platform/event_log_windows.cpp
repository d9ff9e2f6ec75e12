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

constexpr const wchar_t* kSourceKey =
    L"SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\Tarnwick";

std::wstring OwnPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// True when the source is registered with a message file that is there (a REG_EXPAND_SZ comes
// back expanded).
bool RegisteredWithAFile() {
  wchar_t file[MAX_PATH];
  DWORD size = sizeof file;
  return ::RegGetValueW(HKEY_LOCAL_MACHINE, kSourceKey, L"EventMessageFile", RRF_RT_REG_SZ, nullptr,
                        file, &size) == ERROR_SUCCESS &&
         ::GetFileAttributesW(file) != INVALID_FILE_ATTRIBUTES;
}

// Event Viewer finds an event's text through the source's entry in the registry, which names the
// file holding the message table. Only an administrator, or a task run as one or as SYSTEM, may
// make that entry: such a run makes it, naming this program, or mends it when the file it names
// has gone. Any other run writes its events all the same and leaves the entry to the README's
// command.
void RegisterWhereAllowed() {
  if (RegisteredWithAFile()) return;
  const std::wstring path = OwnPath();
  HKEY key = nullptr;
  if (path.empty() || ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSourceKey, 0, nullptr, 0,
                                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  const DWORD types = EVENTLOG_ERROR_TYPE | EVENTLOG_WARNING_TYPE | EVENTLOG_INFORMATION_TYPE;
  ::RegSetValueExW(key, L"EventMessageFile", 0, REG_EXPAND_SZ,
                   reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
  ::RegSetValueExW(key, L"TypesSupported", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&types),
                   sizeof types);
  ::RegCloseKey(key);
}

}  // namespace

WindowsEventLog::~WindowsEventLog() {
  if (source_ != nullptr) ::DeregisterEventSource(source_);
}

void WindowsEventLog::Report(EventType type, const std::string& text) {
  // An unregistered source still writes to the Application log; only Event Viewer's lookup of
  // the message needs the registration.
  if (source_ == nullptr) {
    RegisterWhereAllowed();
    source_ = ::RegisterEventSourceW(nullptr, kEventSource);
  }
  if (source_ == nullptr) return;
  const std::wstring wide = Utf16FromUtf8(text);
  const wchar_t* strings[] = {wide.c_str()};
  ::ReportEventW(source_, NativeType(type), 0, kEventId, nullptr, 1, 0, strings, nullptr);
}

}  // namespace tarnwick
