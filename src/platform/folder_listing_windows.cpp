#include <windows.h>

#include "platform/folder_listing.h"
#include "platform/path_text.h"
#include "platform/quiet_drive_errors_windows.h"
#include "platform/utf16_windows.h"

namespace tarnwick {

// Hidden folders stay out of the list, as they do in the system's own folder views.
Result<std::vector<std::string>> ListSubfolders(const std::string& folder) {
  std::vector<std::string> names;
  const std::wstring pattern = Utf16FromUtf8(WithTrailingSeparator(folder) + "*");
  WIN32_FIND_DATAW entry;
  const QuietDriveErrors quiet;
  const HANDLE search =
      ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchLimitToDirectories,
                         nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    // An empty drive's root has not even "." in it.
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return names;
    return SystemError{static_cast<int>(error)};
  }
  do {
    const std::wstring_view name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) continue;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0) continue;
    names.push_back(Utf8FromUtf16(name));
  } while (::FindNextFileW(search, &entry));
  const DWORD error = ::GetLastError();
  ::FindClose(search);
  if (error != ERROR_NO_MORE_FILES) {
    return SystemError{static_cast<int>(error)};
  }
  return names;
}

}  // namespace tarnwick
