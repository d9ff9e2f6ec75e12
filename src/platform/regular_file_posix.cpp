/*
 * Opens the path first and asks the open descriptor what it is, so the check and the reads concern
 * the same file even if the name moves meanwhile. Every outcome after the open reaches the one
 * close at the end.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/regular_file.h"

namespace tarnwick {

namespace {

using Status = RegularFileContents::Status;

RegularFileContents Failed(int error) { return {Status::kFailed, {}, error}; }

}  // namespace

RegularFileContents ReadRegularFile(const std::string& path) {
  // Opening a pipe would wait for a writer; nor may a terminal become ours.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    // ENOTDIR means a file stands where the path needs a folder, so nothing can exist there.
    if (errno == ENOENT || errno == ENOTDIR) return {Status::kMissing, {}, 0};
    return Failed(errno);
  }
  struct stat info {};
  RegularFileContents contents;
  if (::fstat(fd, &info) != 0) {
    contents = Failed(errno);
  } else if (S_ISDIR(info.st_mode)) {
    contents.status = Status::kFolder;
  } else if (!S_ISREG(info.st_mode)) {
    contents.status = Status::kNotAFile;
  } else {
    ::fcntl(fd, F_SETFL, 0);
    contents.status = Status::kRead;
    // The size is only a hint: the loop reads until read() returns 0.
    contents.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[8192];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got > 0) {
        contents.bytes.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0) {
        break;
      } else if (errno != EINTR) {
        // Replaces the whole result, dropping bytes already read.
        contents = Failed(errno);
        break;
      }
    }
  }
  ::close(fd);
  return contents;
}

}  // namespace tarnwick
