// Keeps the updates of one file by several processes apart. An update reads the file, changes
// it and puts a whole new file in its place; two updates that overlap would both start from the
// same contents, and the second to finish would undo the first.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/result.h"

namespace tarnwick {

class FileUpdateLock {
 public:
  // Takes the lock for updating `path`, waiting while another process holds it, but no longer
  // than `timeout`. Once it is held, the file that `path` names stays as it is until the holder
  // replaces it, even when a replace happened while this one waited. An error when the wait ran
  // out (kLockedTooLong) or the file could not be reached. Taken, unguarded, on a file system
  // that keeps no locks at all, where updates go on as they always did.
  static Result<FileUpdateLock> Take(const std::string& path, std::chrono::milliseconds timeout);
  ~FileUpdateLock();  // lets go
  FileUpdateLock(FileUpdateLock&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }
  FileUpdateLock& operator=(FileUpdateLock&&) = delete;
  FileUpdateLock(const FileUpdateLock&) = delete;
  FileUpdateLock& operator=(const FileUpdateLock&) = delete;

  // Why a lock was not taken when the wait ran out.
  static inline const char kLockedTooLong[] = "another program kept it locked";

 private:
  explicit FileUpdateLock(std::intptr_t handle) : handle_(handle) {}

  std::intptr_t handle_ = -1;  // the system's handle of what is locked; -1 for none
};

}  // namespace tarnwick
