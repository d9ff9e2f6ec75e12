/*
 * Sets up the tests' special conditions with Linux calls: extended attributes, tmpfs mounts, inode
 * flags, file locks and another user. Mounts, folder flags and locks are taken in a constructor
 * and undone in the destructor, with a flag telling whether the system granted them. The two
 * folder classes share a pair of helpers that keep the folder's descriptor open from setting the
 * flag until putting the old flags back.
 */
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/temporary_files_linux.h"
#include "support/child_process.h"
#include "support/test_support.h"

namespace tarnwick::testing {

const int kNameTakenError = EEXIST;

std::string Native(std::string_view slash_path) { return std::string(slash_path); }

bool MarkHidden(const std::string&) { return false; }

bool SetOurTemporaryMark(const std::string& path, bool marked) {
  // The flags argument 0 creates the attribute or replaces it, so marking twice succeeds.
  if (marked) return ::setxattr(path.c_str(), kTemporaryMark, "1", 1, 0) == 0;
  // ENODATA means there was no mark to take away, which is the state asked for.
  return ::removexattr(path.c_str(), kTemporaryMark) == 0 || errno == ENODATA;
}

void ChangeAttributesOnly(const std::string& path) { fs::permissions(path, fs::perms(0600)); }

TempFolder::TempFolder() {
  // mkdtemp writes the name it chose over the six X in place, so it needs a modifiable buffer;
  // path_ copies the result before that buffer goes.
  std::string pattern = (fs::temp_directory_path() / "tarnwick-test-XXXXXX").string();
  path_ = ::mkdtemp(pattern.data());
}

TmpfsMount::TmpfsMount(const fs::path& where, const std::string& size) : where_(where) {
  fs::create_directories(where_);
  const std::string options = "size=" + size;
  mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

TmpfsMount::~TmpfsMount() {
  // MNT_DETACH takes the mount out of the tree even while something in it is still open, where a
  // plain unmount would fail as busy.
  if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
}

bool TmpfsMount::MakeReadOnly() {
  // A remount changes the existing mount in place, so files written before remain there to be
  // read.
  return ::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

namespace {

// Adds `flag` to the folder's attributes (chattr): the folder's fd, its flags before, and
// whether it took.
bool AddFolderFlag(const std::string& folder, int flag, std::intptr_t& handle, int& saved) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Handed out before any check, so that PutFolderFlagsBack can close the descriptor even when the
  // flag was refused.
  handle = fd;
  saved = 0;
  if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &saved) != 0) return false;
  int set = saved | flag;
  return ::ioctl(fd, FS_IOC_SETFLAGS, &set) == 0;
}

void PutFolderFlagsBack(std::intptr_t handle, int saved, bool made) {
  const int fd = static_cast<int>(handle);
  // Only a flag that took is undone. This must come before the folder is removed, as an immutable
  // or append-only folder does not let its entries be deleted.
  if (made) ::ioctl(fd, FS_IOC_SETFLAGS, &saved);
  if (fd >= 0) ::close(fd);
}

}  // namespace

// Even root may then create no file in it, while the files already in it may still be written.
FolderTakingNoNewFiles::FolderTakingNoNewFiles(const std::string& folder) : folder_(folder) {
  int flags = 0;
  made_ = AddFolderFlag(folder, FS_IMMUTABLE_FL, handle_, flags);
  if (!made_) reason_ = "cannot make a folder immutable here: " + std::string(std::strerror(errno));
  // Kept as decimal text because the member is a string, which on Windows holds a security
  // descriptor; the destructor turns it back into a number.
  saved_ = std::to_string(flags);
}

FolderTakingNoNewFiles::~FolderTakingNoNewFiles() {
  PutFolderFlagsBack(handle_, std::stoi(saved_), made_);
}

AppendOnlyFolder::AppendOnlyFolder(const std::string& folder) {
  made_ = AddFolderFlag(folder, FS_APPEND_FL, handle_, saved_flags_);
  if (!made_)
    reason_ = "cannot make a folder append-only here: " + std::string(std::strerror(errno));
}

AppendOnlyFolder::~AppendOnlyFolder() { PutFolderFlagsBack(handle_, saved_flags_, made_); }

ScopedVariable::ScopedVariable(const char* name, const std::string& value) : name_(name) {
  // Copied into old_ before setenv, which may invalidate the pointer from getenv. An unset
  // variable leaves old_ empty and is unset again at the end, unlike one set to an empty text.
  if (const char* old = std::getenv(name)) old_ = old;
  ::setenv(name, value.c_str(), 1);
}

ScopedVariable::~ScopedVariable() {
  if (old_) {
    ::setenv(name_, old_->c_str(), 1);
  } else {
    ::unsetenv(name_);
  }
}

HeldLikeARunningWrite::HeldLikeARunningWrite(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  handle_ = fd;
  // Waits until any other holder lets go. The lock belongs to the open file, so closing the only
  // descriptor in the destructor releases it.
  held_ = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
}

HeldLikeARunningWrite::~HeldLikeARunningWrite() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

namespace posix {

bool SetOwner(const std::string& path, unsigned user, unsigned group) {
  return ::chown(path.c_str(), user, group) == 0;
}

std::optional<std::pair<unsigned, unsigned>> OwnerOf(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, as chown in SetOwner does, so both speak of the link's target.
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return std::pair<unsigned, unsigned>(info.st_uid, info.st_gid);
}

bool MakePipe(const std::string& path) { return ::mkfifo(path.c_str(), 0644) == 0; }

bool SetAttribute(const std::string& path, const char* name, const std::string& value) {
  return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

std::optional<std::string> AttributeOf(const std::string& path, const char* name) {
  char value[1024];
  // A value over 1024 bytes makes the call fail and gives nullopt; an attribute that is there but
  // empty gives an empty string.
  const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
  if (size < 0) return std::nullopt;
  return std::string(value, static_cast<std::size_t>(size));
}

// errno holds only the latest failure, so ask before another call can overwrite it.
std::string LastError() { return std::strerror(errno); }

bool RunningAsRoot() { return ::geteuid() == 0; }

int RunAs(unsigned id, const std::function<int()>& body) {
  ChildProcess child([&] {
    // The group goes first: once setuid has given up root, the process may no longer change its
    // group.
    if (::setgid(id) != 0 || ::setuid(id) != 0) return 77;
    return body();
  });
  const int status = child.Wait();
  // A body that returns 3 gives 3; a child ended by signal 11 gives 128 + 11 = 139.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace posix

}  // namespace tarnwick::testing
