// Keeps the updates of one file by several processes apart. An update reads the file, changes
// it and puts a whole new file in its place; two updates that overlap would both start from the
// same contents, and the second to finish would undo the first.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace tarnwick {

class FileUpdateLock {
 public:
  // Takes the lock for updating `path`, waiting while another process holds it, but no longer
  // than `timeout`. Once it is held, the file that `path` names stays as it is until the holder
  // replaces it, even when a replace happened while this one waited.
  FileUpdateLock(const std::string& path, std::chrono::milliseconds timeout);
  ~FileUpdateLock();  // lets go
  FileUpdateLock(const FileUpdateLock&) = delete;
  FileUpdateLock& operator=(const FileUpdateLock&) = delete;

  // False when the wait ran out or the file could not be reached. True, unguarded, on a file
  // system that keeps no locks at all, where updates go on as they always did.
  bool Acquired() const { return acquired_; }
  // Why it was not acquired: the system's error code, or 0 when the wait ran out.
  int Error() const { return error_; }

 private:
  std::intptr_t handle_ = -1;  // the system's handle of what is locked
  bool acquired_ = false;
  int error_ = 0;
};

}  // namespace tarnwick
