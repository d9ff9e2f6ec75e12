// The named temporary files a write keeps beside its destination while it runs: their names,
// the mark that tells ours from a user's file that happens to have such a name, the sweep for
// those that killed writes left, and their removal when the program is told to stop.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>

#include "platform/result.h"

namespace tarnwick {

// On every named temporary file while it is one. Only a file with it is ever swept away as a
// leftover: a user's own ".tarnwick-abc123" is not ours to delete.
inline constexpr char kTemporaryMark[] = "user.tarnwick.temporary";

// A new name ".tarnwick-XXXXXX" in `folder`, which ends in a separator.
std::string RandomTemporaryName(const std::string& folder);

// Marks the file open as `fd` as a temporary file of ours, where the file system keeps such
// marks (an extended attribute); UnmarkTemporary takes the mark back once it is a real file.
void MarkTemporary(int fd);
void UnmarkTemporary(int fd);

// A named temporary file, open.
struct NamedTemporary {
  int fd = -1;
  std::string path;
};

// Creates a named temporary file in `folder`, marked, and locked as long as it is open.
Result<NamedTemporary> CreateNamedTemporary(const std::string& folder, mode_t mode);

// Removes the temporary files of ours in `folder` that no running write holds and that were
// last written before `started`: those of writes that were killed.
void RemoveLeftovers(const std::string& folder, const timespec& started);

// While a path is watched, a stop request (SIGTERM as systemd sends it, SIGINT, SIGHUP) removes
// that file before the program ends as the signal ends it. Signals the program ignores stay
// ignored.
class RemovedOnStop {
 public:
  RemovedOnStop() = default;
  ~RemovedOnStop() { Forget(); }
  RemovedOnStop(const RemovedOnStop&) = delete;
  RemovedOnStop& operator=(const RemovedOnStop&) = delete;

  void Watch(const std::string& path);
  void Forget();

 private:
  int slot_ = -1;
};

}  // namespace tarnwick
