/*
 * Opens the path, then sorts out devices and folders through the handle before reading, so checks
 * and reads concern the same file. Bytes are handed back only once the end is reached; a failure
 * midway returns the error without them.
 */
#include <windows.h>

#include "platform/file_info_windows.h"
#include "platform/quiet_drive_errors_windows.h"
#include "platform/regular_file.h"
#include "platform/utf16_windows.h"

namespace tarnwick {

namespace {

using Status = RegularFileContents::Status;

RegularFileContents Failed(DWORD error) { return {Status::kFailed, {}, static_cast<int>(error)}; }

}  // namespace

RegularFileContents ReadRegularFile(const std::string& path) {
  // Declared before the handle, so it is destroyed last and covers the open and each read.
  const QuietDriveErrors quiet;
  // Backup semantics, so a folder opens too and can be told apart from a file that is refused.
  const OwnedHandle file(::CreateFileW(Utf16FromUtf8(path).c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                       nullptr));
  if (!file.Valid()) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return {Status::kMissing, {}, 0};
    return Failed(error);
  }
  // Pipes and consoles are not disk files, so they are turned away before a read could wait on
  // them.
  if (::GetFileType(file.Get()) != FILE_TYPE_DISK) return {Status::kNotAFile, {}, 0};
  FILE_STANDARD_INFO standard;
  if (!::GetFileInformationByHandleEx(file.Get(), FileStandardInfo, &standard, sizeof standard)) {
    return Failed(::GetLastError());
  }
  if (standard.Directory) return {Status::kFolder, {}, 0};
  RegularFileContents contents{Status::kRead, {}, 0};
  // Only saves reallocations: a file that grew since is still read to its end.
  contents.bytes.reserve(static_cast<std::size_t>(standard.EndOfFile.QuadPart));
  char buffer[8192];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr))
      return Failed(::GetLastError());
    // A successful read of zero bytes marks the end of the file.
    if (got == 0) break;
    contents.bytes.append(buffer, got);
  }
  return contents;
}

}  // namespace tarnwick
