#include "platform/drives_windows.h"

#include <windows.h>
#include <winnetwk.h>

#include "platform/quiet_drive_errors_windows.h"
#include "platform/utf16_windows.h"

namespace tarnwick {

namespace {

std::wstring VolumeLabel(const std::wstring& root) {
  wchar_t label[MAX_PATH + 1] = {};
  const QuietDriveErrors quiet;
  const BOOL read = ::GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr,
                                            nullptr, nullptr, 0);
  return read ? std::wstring(label) : std::wstring();
}

std::wstring NetworkShare(wchar_t letter) {
  const wchar_t local[] = {letter, L':', L'\0'};
  wchar_t remote[MAX_PATH + 1] = {};
  DWORD size = MAX_PATH + 1;
  return ::WNetGetConnectionW(local, remote, &size) == NO_ERROR ? std::wstring(remote)
                                                                : std::wstring();
}

}  // namespace

std::vector<Drive> WindowsDriveList::Drives() const {
  std::vector<Drive> drives;
  const DWORD letters = ::GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if ((letters & (1u << i)) == 0) continue;
    const wchar_t letter = static_cast<wchar_t>(L'A' + i);
    const std::wstring root{letter, L':', L'\\'};
    const UINT type = ::GetDriveTypeW(root.c_str());
    if (type == DRIVE_NO_ROOT_DIR) continue;
    const std::wstring label = type == DRIVE_REMOTE ? NetworkShare(letter) : VolumeLabel(root);
    drives.push_back({Utf8FromUtf16(root), Utf8FromUtf16(label)});
  }
  return drives;
}

}  // namespace tarnwick
