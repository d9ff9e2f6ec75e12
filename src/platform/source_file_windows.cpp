#include <windows.h>

#include <algorithm>

#include "platform/file_info_windows.h"
#include "platform/quiet_drive_errors_windows.h"
#include "platform/source_file.h"
#include "platform/utf16_windows.h"

namespace tarnwick {

namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

Result<std::optional<FileSnapshot>> LookUp(const std::string& path) {
  const QuietDriveErrors quiet;
  const OwnedHandle file(OpenToLookAt(Utf16FromUtf8(path)));
  if (!file.Valid()) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        error == ERROR_INVALID_NAME || error == ERROR_BAD_PATHNAME ||
        error == ERROR_INVALID_DRIVE) {
      return std::optional<FileSnapshot>();
    }
    return SystemError{static_cast<int>(error)};
  }
  const std::optional<FileSnapshot> snapshot = SnapshotOfHandle(file.Get());
  if (!snapshot) return SystemError{static_cast<int>(::GetLastError())};
  return snapshot;
}

RemoveOutcome RemoveFileIfUnchanged(const std::string& path, const FileSnapshot& snapshot) {
  const QuietDriveErrors quiet;
  const auto failed = [] {
    return RemoveOutcome{RemoveOutcome::Result::kFailed, SystemError::Last()};
  };
  std::optional<FileSnapshot> checked;
  {
    // Whoever has the file open to write to it keeps it: it is being changed. Links are not
    // followed, so a link put in its place is looked at, not what it leads to.
    const OwnedHandle file(::CreateFileW(Utf16FromUtf8(path).c_str(),
                                         DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                         FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.Valid()) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        return {RemoveOutcome::Result::kChanged};  // gone meanwhile
      }
      return {RemoveOutcome::Result::kFailed, SystemError{static_cast<int>(error)}};
    }
    FILE_BASIC_INFO basic;
    if (!::GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &basic, sizeof basic)) {
      return failed();
    }
    // Checked and deleted through one handle: what it checked is what goes. A link is deleted
    // itself, as on Linux, once what it leads to is found unchanged.
    checked = (basic.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? SnapshotOf(path)
                                                                    : SnapshotOfHandle(file.Get());
    if (!checked.has_value() || !checked->UnchangedSince(snapshot)) {
      return {RemoveOutcome::Result::kChanged};
    }
    if (!MarkForDeletion(file.Get(), true)) return failed();
  }
  // The deletion happens as the handle closes, and a volume may drop it without a word (a
  // read-only one, under some systems): the name must be gone, lead to another file, or lead
  // to this one only until the other programs that share its deletion let go of it. Opened
  // sharing nothing, it tells which.
  const OwnedHandle still(::CreateFileW(Utf16FromUtf8(path).c_str(), GENERIC_READ, 0, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
  // Not to be opened: gone; pending, which Windows lets nobody open; held by others that share
  // its deletion until they let go (Wine lets the pending file be opened and tells so only
  // this way); or not to be looked at now, where the system's word stands.
  if (!still.Valid()) return {RemoveOutcome::Result::kRemoved};
  const std::optional<FileSnapshot> after = SnapshotOfHandle(still.Get());
  if (!after) return failed();
  if (after->SameFileAs(*checked)) return {RemoveOutcome::Result::kNotGone};
  return {RemoveOutcome::Result::kRemoved};
}

SourceFile::~SourceFile() {
  if (handle_ != -1) ::CloseHandle(AsHandle(handle_));
}

namespace {

// Others may go on reading and writing it, and save a new version under its name (a move then
// sees that and keeps it). Always binary: every byte as it is on disk.
HANDLE OpenShared(const std::string& path, DWORD flags) {
  const QuietDriveErrors quiet;
  return ::CreateFileW(Utf16FromUtf8(path).c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, flags, nullptr);
}

}  // namespace

void SourceFile::Adopt(std::intptr_t handle, bool direct) {
  if (handle_ != -1) ::CloseHandle(AsHandle(handle_));
  handle_ = handle;
  direct_ = direct;
}

Result<void> SourceFile::Open(const std::string& path) {
  const HANDLE file = OpenShared(path, FILE_FLAG_SEQUENTIAL_SCAN);
  if (file == INVALID_HANDLE_VALUE) return SystemError::Last();
  Adopt(reinterpret_cast<std::intptr_t>(file), false);
  return {};
}

// A new open by name, reading past the system's cache: unbuffered reads need buffers, offsets
// and sizes aligned to the volume's sectors, which kStorageAlignment is for every disk in use;
// a volume that wants more refuses the reads, and is then read as the system keeps the file.
Result<void> SourceFile::OpenFromStorage(const std::string& path) {
  const HANDLE file = OpenShared(path, FILE_FLAG_NO_BUFFERING);
  if (file == INVALID_HANDLE_VALUE) return SystemError::Last();
  Adopt(reinterpret_cast<std::intptr_t>(file), true);
  path_ = path;
  return {};
}

bool SourceFile::ReadThroughCache() {
  LARGE_INTEGER at{};
  const LARGE_INTEGER here{};
  if (!direct_ || !::SetFilePointerEx(AsHandle(handle_), here, &at, FILE_CURRENT) ||
      !Open(path_).Ok()) {
    return false;
  }
  return ::SetFilePointerEx(AsHandle(handle_), at, nullptr, FILE_BEGIN) != 0;
}

Result<std::size_t> SourceFile::Read(char* buffer, std::size_t size) {
  DWORD got = 0;
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  while (!::ReadFile(AsHandle(handle_), buffer, wanted, &got, nullptr)) {
    if (::GetLastError() != ERROR_INVALID_PARAMETER || !ReadThroughCache()) {
      return SystemError::Last();
    }
  }
  return std::size_t{got};
}

Result<FileSnapshot> SourceFile::Snapshot() const {
  const std::optional<FileSnapshot> snapshot = SnapshotOfHandle(AsHandle(handle_));
  if (!snapshot) return SystemError::Last();
  return *snapshot;
}

}  // namespace tarnwick
