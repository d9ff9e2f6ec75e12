#include "platform/drives_windows.h"

#include <windows.h>
#include <winnetwk.h>

#include "platform/quiet_drive_errors_windows.h"
#include "platform/utf16_windows.h"

namespace tarnwick {

namespace {

std::string VolumeLabel(const std::string& root) {
  wchar_t label[MAX_PATH + 1] = {};
  const QuietDriveErrors quiet;
  const BOOL read = ::GetVolumeInformationW(Utf16FromUtf8(root).c_str(), label, MAX_PATH + 1,
                                            nullptr, nullptr, nullptr, nullptr, 0);
  return read ? Utf8FromUtf16(label) : std::string();
}

std::string NetworkShare(const std::string& root) {
  const std::wstring local = Utf16FromUtf8(root.substr(0, 2));  // "E:"
  wchar_t remote[MAX_PATH + 1] = {};
  DWORD size = MAX_PATH + 1;
  return ::WNetGetConnectionW(local.c_str(), remote, &size) == NO_ERROR ? Utf8FromUtf16(remote)
                                                                        : std::string();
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
    drives.push_back(
        {Utf8FromUtf16(root), {}, type == DRIVE_REMOTE ? &NetworkShare : &VolumeLabel});
  }
  return drives;
}

}  // namespace tarnwick
