#include "platform/file_info_windows.h"

namespace tarnwick {

namespace {

// FILETIME counts 100-nanosecond steps from 1601; snapshots count nanoseconds from 1970.
constexpr std::int64_t kUnixEpochInFileTime = 116444736000000000LL;

std::int64_t Nanoseconds(const LARGE_INTEGER& time) {
  return (time.QuadPart - kUnixEpochInFileTime) * 100;
}

}  // namespace

HANDLE OpenToLookAt(const std::wstring& path) {
  // Reading attributes is never refused for the way others share the file.
  return ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::optional<FileSnapshot> SnapshotOfHandle(HANDLE handle) {
  FileSnapshot snapshot;
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    // A console, a printer port, a pipe: nothing to copy, nor to replace.
    snapshot.kind = FileKind::kOther;
    return snapshot;
  }
  BY_HANDLE_FILE_INFORMATION identity;
  FILE_BASIC_INFO basic;
  FILE_STANDARD_INFO standard;
  if (!::GetFileInformationByHandle(handle, &identity) ||
      !::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) ||
      !::GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard)) {
    return std::nullopt;
  }
  snapshot.kind = (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::kFolder
                                                                         : FileKind::kRegular;
  snapshot.device = identity.dwVolumeSerialNumber;
  snapshot.file_index =
      (static_cast<std::uint64_t>(identity.nFileIndexHigh) << 32) | identity.nFileIndexLow;
  snapshot.size = static_cast<std::uint64_t>(standard.EndOfFile.QuadPart);
  snapshot.modified_ns = Nanoseconds(basic.LastWriteTime);
  // Changes with any write and with any change of attributes or security.
  snapshot.changed_ns = Nanoseconds(basic.ChangeTime);
  // A file on a share is numbered by the server, which need not keep the number.
  FILE_REMOTE_PROTOCOL_INFO remote;
  snapshot.stable_identity =
      !::GetFileInformationByHandleEx(handle, FileRemoteProtocolInfo, &remote, sizeof remote);
  return snapshot;
}

bool MarkForDeletion(HANDLE handle, bool deleted) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = deleted ? TRUE : FALSE;
  return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

}  // namespace tarnwick
