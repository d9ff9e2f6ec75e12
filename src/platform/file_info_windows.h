// What the Windows platform files share about files: an owned handle, and what a handle tells
// of the file behind it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/source_file.h"

namespace tarnwick {

// A handle closed when it goes.
class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  ~OwnedHandle() { Close(); }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;

  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE Get() const { return handle_; }
  void Reset(HANDLE handle) {
    Close();
    handle_ = handle;
  }
  // False when the system reports an error on closing.
  bool Close() {
    if (!Valid()) return true;
    const bool closed = ::CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Opens what `path` names (a folder too, following links) only to look at it, whoever else has
// it open and however they share it.
HANDLE OpenToLookAt(const std::wstring& path);

// The file behind an open handle; nothing when the system will not say.
std::optional<FileSnapshot> SnapshotOfHandle(HANDLE handle);

// Marks the file open as `handle` to be deleted when its last handle closes, or takes the mark
// back. The handle needs DELETE access.
bool MarkForDeletion(HANDLE handle, bool deleted);

}  // namespace tarnwick
