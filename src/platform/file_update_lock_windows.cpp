// The lock is a file of its own beside the one it guards, "<name>.lock", held open by one
// process at a time and deleted by the system when that process lets go or dies. It cannot be
// the guarded file itself, as on Linux: Windows refuses to rename a file over one that is open,
// and an update ends with just such a rename.

#include <windows.h>

#include <thread>

#include "platform/file_info_windows.h"
#include "platform/file_update_lock.h"
#include "platform/quiet_drive_errors_windows.h"
#include "platform/utf16_windows.h"

namespace tarnwick {

namespace {

constexpr std::chrono::milliseconds kPause{10};

}  // namespace

Result<FileUpdateLock> FileUpdateLock::Take(const std::string& path,
                                            std::chrono::milliseconds timeout) {
  const QuietDriveErrors quiet;
  const std::wstring lock_path = Utf16FromUtf8(path + ".lock");
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Shared with nobody: whoever has it open holds the lock.
    const HANDLE lock =
        ::CreateFileW(lock_path.c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (lock != INVALID_HANDLE_VALUE) return FileUpdateLock(reinterpret_cast<std::intptr_t>(lock));
    const DWORD error = ::GetLastError();
    // Held, or let go of a moment ago and not yet deleted; anything else (no such folder, a
    // folder that takes no new file) will not pass by waiting.
    // (A file waiting to be deleted refuses even to be looked at.)
    const bool held = error == ERROR_SHARING_VIOLATION ||
                      (error == ERROR_ACCESS_DENIED &&
                       (::GetFileAttributesW(lock_path.c_str()) != INVALID_FILE_ATTRIBUTES ||
                        ::GetLastError() == ERROR_ACCESS_DENIED));
    if (!held) return SystemError{static_cast<int>(error)};
    if (std::chrono::steady_clock::now() >= deadline) {
      return SystemError::Because(kLockedTooLong);
    }
    std::this_thread::sleep_for(kPause);
  }
}

FileUpdateLock::~FileUpdateLock() {
  if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace tarnwick
