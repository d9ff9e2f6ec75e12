#include <shlobj.h>
#include <windows.h>

#include "platform/file_info_windows.h"
#include "platform/late_bound_windows.h"
#include "platform/path_text.h"
#include "platform/quiet_drive_errors_windows.h"
#include "platform/user_config.h"
#include "platform/utf16_windows.h"

namespace tarnwick {

const std::string_view kUserSettingsFileHelp = "%APPDATA%\\tarnwick\\velmo.ini instead.";

std::optional<std::string> EnvironmentVariable(const char* name) {
  const std::wstring wide_name = Utf16FromUtf8(name);
  std::wstring value(256, L'\0');
  for (;;) {
    ::SetLastError(ERROR_SUCCESS);
    const DWORD length = ::GetEnvironmentVariableW(wide_name.c_str(), value.data(),
                                                   static_cast<DWORD>(value.size()));
    if (length == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    if (length < value.size()) {
      value.resize(length);
      return Utf8FromUtf16(value);
    }
    value.resize(length);
  }
}

// Opening the folder for the right to add a file to it makes the system check that right, as
// creating a file would, without creating one.
bool FolderRefusesNewFiles(const std::string& folder) {
  const QuietDriveErrors quiet;
  const OwnedHandle handle(::CreateFileW(Utf16FromUtf8(folder).c_str(), FILE_ADD_FILE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                         nullptr));
  if (!handle.Valid()) {
    const DWORD error = ::GetLastError();
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
  }
  // A disc, or a card with its switch set to protect it.
  DWORD volume_flags = 0;
  return ::GetVolumeInformationByHandleW(handle.Get(), nullptr, 0, nullptr, nullptr, &volume_flags,
                                         nullptr, 0) &&
         (volume_flags & FILE_READ_ONLY_VOLUME) != 0;
}

bool AnythingAt(const std::string& path) {
  return ::GetFileAttributesW(Utf16FromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

namespace {

// The folder the variable names when it is an absolute path, else the shell's folder `csidl`.
std::string KnownFolder(const EnvironmentReader& environment, const char* variable, int csidl) {
  if (const auto value = environment(variable); value && IsAbsolutePath(*value)) return *value;
  static auto* const get_folder_path =
      LateBound<decltype(::SHGetFolderPathW)>(L"shell32.dll", "SHGetFolderPathW");
  wchar_t folder[MAX_PATH];
  if (get_folder_path == nullptr ||
      get_folder_path(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK) {
    return {};
  }
  return Utf8FromUtf16(folder);
}

}  // namespace

std::string UserConfigFolder(const EnvironmentReader& environment) {
  return KnownFolder(environment, "APPDATA", CSIDL_APPDATA);
}

std::string UserHomeFolder(const EnvironmentReader& environment) {
  return KnownFolder(environment, "USERPROFILE", CSIDL_PROFILE);
}

// The user's application data folder is private already: a folder made in it inherits that.
void CreatePrivateFolder(const std::string& folder) {
  ::CreateDirectoryW(Utf16FromUtf8(folder).c_str(), nullptr);
}

}  // namespace tarnwick
