#include "platform/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/path_text.h"

namespace tarnwick {

namespace {

constexpr char kTempName[] = ".tarnwick-XXXXXX";

std::string FolderOrCurrent(const std::string& path) {
  std::string folder = FolderPart(path);
  return folder.empty() ? std::string(".") + kPreferredSeparator : folder;
}

// A symbolic link to an existing file is written through, as writing in place would.
std::string ResolveLink(const std::string& path) {
  struct stat link_info {};
  if (::lstat(path.c_str(), &link_info) != 0 || !S_ISLNK(link_info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

}  // namespace

unsigned NewFileMode() {
  // Reading the umask through umask() would change it for a moment for every thread.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      return 0666u & ~static_cast<unsigned>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
  }
  return 0644u;
}

bool WriteFully(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool FlushFolderOf(const std::string& path) {
  const int folder = ::open(FolderOrCurrent(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  const bool flushed = ::fsync(folder) == 0;
  const int error = errno;
  ::close(folder);
  errno = error;
  return flushed;
}

ReplacementFile::ReplacementFile(std::string destination)
    : destination_(ResolveLink(destination)) {}

ReplacementFile::~ReplacementFile() { Discard(); }

bool ReplacementFile::Fail(int error) {
  if (error_ == 0) error_ = error;
  Discard();
  return false;
}

void ReplacementFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_path_.empty()) ::unlink(temp_path_.c_str());
  temp_path_.clear();
}

bool ReplacementFile::Open() {
  unsigned mode = NewFileMode();
  struct stat existing {};
  if (::stat(destination_.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return Fail(EISDIR);
    // A pipe or a device is not a file to replace with a copy.
    if (!S_ISREG(existing.st_mode)) return Fail(EINVAL);
    // The rename would get past a file's own write protection; honour it instead.
    if (::access(destination_.c_str(), W_OK) != 0) return Fail(errno);
    replaces_existing_ = true;
    mode = existing.st_mode & 07777;
  } else if (errno != ENOENT) {
    return Fail(errno);
  } else if (struct stat link{}; ::lstat(destination_.c_str(), &link) == 0) {
    return Fail(ENOENT);  // a link to nowhere: replacing it would lose the link
  }

  std::string temp = FolderOrCurrent(destination_) + kTempName;
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) return Fail(errno);
  temp_path_ = name.data();
  if (replaces_existing_ && ::fchown(fd_, existing.st_uid, existing.st_gid) != 0) {
    // Only root may give a file away; keeping the group is still worth a try. Either way the
    // file stays writable by whoever could write the old one.
    [[maybe_unused]] const int ignored = ::fchown(fd_, static_cast<uid_t>(-1), existing.st_gid);
  }
  if (::fchmod(fd_, mode) != 0) return Fail(errno);
  return true;
}

bool ReplacementFile::Commit(bool flush) {
  if (fd_ < 0) return Fail(EBADF);
  if (flush && ::fsync(fd_) != 0) return Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return Fail(errno);
  if (::rename(temp_path_.c_str(), destination_.c_str()) != 0) return Fail(errno);
  temp_path_.clear();
  if (flush && !FlushFolderOf(destination_)) return Fail(errno);
  return true;
}

}  // namespace tarnwick
