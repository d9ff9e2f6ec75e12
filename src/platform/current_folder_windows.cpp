#include <windows.h>

#include <map>

#include "platform/current_folder.h"
#include "platform/quiet_drive_errors_windows.h"
#include "platform/utf16_windows.h"

namespace tarnwick {

namespace {

wchar_t DriveLetterOf(std::wstring_view path) {
  if (path.size() < 2 || path[1] != L':') return 0;
  const wchar_t letter = path[0];
  if (letter >= L'a' && letter <= L'z') return static_cast<wchar_t>(letter - L'a' + L'A');
  return letter >= L'A' && letter <= L'Z' ? letter : 0;
}

// The last folder used on each drive. The system keeps only the current folder itself (the C
// runtime's per-drive memory is not there under Wine), so the program keeps the others.
std::map<wchar_t, std::wstring>& LastFolderOnDrive() {
  static std::map<wchar_t, std::wstring> folders;
  return folders;
}

std::wstring SystemCurrentFolder() {
  std::wstring folder(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
    if (length == 0) return {};
    if (length < folder.size()) {
      folder.resize(length);
      return folder;
    }
    folder.resize(length);
  }
}

void Remember(const std::wstring& folder) {
  if (const wchar_t drive = DriveLetterOf(folder)) LastFolderOnDrive()[drive] = folder;
}

// "D:" and "D:photos" start from D:'s own current folder: the one in use when D: is the current
// drive, else the one last used there, else its root. The system reports the current folder as
// it was set, so the drive letter is set in capitals, as drive lists show it.
std::wstring Resolved(std::wstring folder, const std::wstring& current) {
  const wchar_t drive = DriveLetterOf(folder);
  if (drive != 0) folder[0] = drive;
  if (drive == 0 || (folder.size() > 2 && (folder[2] == L'\\' || folder[2] == L'/'))) {
    return folder;
  }
  std::wstring base;
  if (DriveLetterOf(current) == drive) {
    base = current;
  } else if (const auto last = LastFolderOnDrive().find(drive); last != LastFolderOnDrive().end()) {
    base = last->second;
  } else {
    base = std::wstring{drive, L':', L'\\'};
  }
  if (folder.size() == 2) return base;
  if (base.back() != L'\\') base += L'\\';
  return base + folder.substr(2);
}

}  // namespace

Result<std::string> CurrentFolder() {
  const std::wstring folder = SystemCurrentFolder();
  if (folder.empty()) return SystemError::Last();
  return Utf8FromUtf16(folder);
}

Result<void> ChangeCurrentFolder(const std::string& folder) {
  const std::wstring before = SystemCurrentFolder();
  Remember(before);
  const std::wstring target = Resolved(Utf16FromUtf8(folder), before);
  DWORD error = 0;
  {
    const QuietDriveErrors quiet;
    if (!::SetCurrentDirectoryW(target.c_str())) error = ::GetLastError();
  }
  if (error != 0) return SystemError{static_cast<int>(error)};
  Remember(SystemCurrentFolder());
  return {};
}

}  // namespace tarnwick
