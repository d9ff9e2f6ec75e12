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

std::optional<FileSnapshot> SnapshotOf(const std::string& path) {
  const QuietDriveErrors quiet;
  const OwnedHandle file(OpenToLookAt(Utf16FromUtf8(path)));
  if (!file.Valid()) return std::nullopt;
  return SnapshotOfHandle(file.Get());
}

RemoveOutcome RemoveFileIfUnchanged(const std::string& path, const FileSnapshot& snapshot) {
  const QuietDriveErrors quiet;
  // Whoever has the file open to write to it keeps it: it is being changed. Links are not
  // followed, so a link put in its place is looked at, not what it leads to.
  const OwnedHandle file(::CreateFileW(Utf16FromUtf8(path).c_str(),
                                       DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                       FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  const auto failed = [] {
    return RemoveOutcome{RemoveOutcome::Result::kFailed, static_cast<int>(::GetLastError())};
  };
  if (!file.Valid()) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      return {RemoveOutcome::Result::kChanged};  // gone meanwhile
    }
    return {RemoveOutcome::Result::kFailed, static_cast<int>(error)};
  }
  FILE_BASIC_INFO basic;
  if (!::GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &basic, sizeof basic)) {
    return failed();
  }
  // Checked and deleted through one handle: what it checked is what goes. A link is deleted
  // itself, as on Linux, once what it leads to is found unchanged.
  const std::optional<FileSnapshot> now = (basic.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                                              ? SnapshotOf(path)
                                              : SnapshotOfHandle(file.Get());
  if (!now.has_value() || *now != snapshot) return {RemoveOutcome::Result::kChanged};
  if (!MarkForDeletion(file.Get(), true)) return failed();
  return {RemoveOutcome::Result::kRemoved};
}

SourceFile::~SourceFile() {
  if (handle_ != -1) ::CloseHandle(AsHandle(handle_));
}

bool SourceFile::Open(const std::string& path) {
  const QuietDriveErrors quiet;
  // Others may go on reading and writing it, and save a new version under its name (a move
  // then sees that and keeps it). Always binary: every byte as it is on disk.
  const HANDLE file = ::CreateFileW(Utf16FromUtf8(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  if (handle_ != -1) ::CloseHandle(AsHandle(handle_));
  handle_ = reinterpret_cast<std::intptr_t>(file);
  return true;
}

// Unbuffered reads need the disk's sector size, which a path on a share does not tell: the
// file is read back as the system keeps it.
bool SourceFile::OpenFromStorage(const std::string& path) { return Open(path); }

std::int64_t SourceFile::Read(char* buffer, std::size_t size) {
  DWORD got = 0;
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!::ReadFile(AsHandle(handle_), buffer, wanted, &got, nullptr)) return -1;
  return got;
}

bool SourceFile::Rewind() {
  LARGE_INTEGER start{};
  return ::SetFilePointerEx(AsHandle(handle_), start, nullptr, FILE_BEGIN) != 0;
}

std::optional<FileSnapshot> SourceFile::Snapshot() const {
  return SnapshotOfHandle(AsHandle(handle_));
}

}  // namespace tarnwick
