/*
 * Opens the path only to look at it, then sorts it by the snapshot of the open handle, or by the
 * system's error code when the open fails.
 */
#include <windows.h>

#include "platform/file_info_windows.h"
#include "platform/path_kind.h"
#include "platform/quiet_drive_errors_windows.h"
#include "platform/utf16_windows.h"

namespace tarnwick {

PathKind KindOfPath(const std::string& path) {
  const QuietDriveErrors quiet;
  const OwnedHandle file(OpenToLookAt(Utf16FromUtf8(path)));
  if (!file.Valid()) {
    // Asked before any other system call can overwrite the code; the codes listed mean that the
    // name leads nowhere.
    switch (::GetLastError()) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
      case ERROR_INVALID_NAME:
      case ERROR_DIRECTORY:
      case ERROR_BAD_NETPATH:
      case ERROR_BAD_NET_NAME:
      case ERROR_INVALID_DRIVE:
        return PathKind::kNothing;
      default:
        return PathKind::kUnknown;  // no permission, a drive that is not ready, ...
    }
  }
  const std::optional<FileSnapshot> snapshot = SnapshotOfHandle(file.Get());
  // The open succeeded, so something is there, but its kind cannot be told.
  if (!snapshot) return PathKind::kUnknown;
  switch (snapshot->kind) {
    case FileKind::kFolder:
      return PathKind::kFolder;
    case FileKind::kRegular:
      return PathKind::kFile;
    case FileKind::kOther:
      return PathKind::kOther;
  }
  return PathKind::kUnknown;
}

}  // namespace tarnwick
