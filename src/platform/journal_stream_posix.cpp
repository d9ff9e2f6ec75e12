/*
 * Compares the device and inode of whatever is open as standard error now with those in
 * JOURNAL_STREAM, since a redirected program still inherits the variable.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/journal_stream.h"

namespace tarnwick {

bool StandardErrorIsJournal() {
  const char* journal_stream = std::getenv("JOURNAL_STREAM");
  struct stat status {};
  return journal_stream != nullptr && ::fstat(STDERR_FILENO, &status) == 0 &&
         NamesJournalStream(journal_stream, status.st_dev, status.st_ino);
}

}  // namespace tarnwick
