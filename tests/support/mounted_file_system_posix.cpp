#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "support/mounted_file_system.h"

namespace tarnwick::testing {

namespace {

constexpr char kImageSize[] = "64M";

std::string Joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
  return line;
}

}  // namespace

const char* NameOf(FileSystemKind kind) {
  switch (kind) {
    case FileSystemKind::kTmpfs:
      return "tmpfs";
    case FileSystemKind::kExt4:
      return "ext4";
    case FileSystemKind::kFat32:
      return "fat32";
    case FileSystemKind::kExfat:
      return "exfat";
    case FileSystemKind::kBindfsView:
      return "bindfs";
  }
  return "?";
}

int RunCommand(const std::vector<std::string>& command, std::string* output) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipe_fds[1], STDOUT_FILENO);
    ::dup2(pipe_fds[1], STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipe_fds[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  if (output != nullptr) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool MountedFileSystem::Run(const std::vector<std::string>& command) {
  std::string output;
  const int status = RunCommand(command, &output);
  if (status == 0) return true;
  reason_ = Joined(command) + (status == 127 ? ": not installed" : " failed: " + output);
  return false;
}

MountedFileSystem::MountedFileSystem(FileSystemKind kind, const std::string& work) {
  if (::geteuid() != 0) {
    reason_ = "mounting a file system needs root";
    return;
  }
  Mount(kind, work);
}

MountedFileSystem::MountedFileSystem(const std::string& real, const std::string& work)
    : real_(real) {
  if (::geteuid() != 0) {
    reason_ = "mounting a file system needs root";
    return;
  }
  Mount(FileSystemKind::kBindfsView, work);
}

void MountedFileSystem::Mount(FileSystemKind kind, const std::string& work) {
  namespace fs = std::filesystem;
  const std::string image = work + "/" + NameOf(kind) + ".img";
  folder_ = work + "/" + NameOf(kind) + "-mounted";
  fs::create_directories(folder_);
  switch (kind) {
    case FileSystemKind::kTmpfs:
      mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64m") == 0;
      if (!mounted_) reason_ = std::string("mounting a tmpfs: ") + std::strerror(errno);
      return;
    case FileSystemKind::kExt4:
      mounted_ = Run({"truncate", "-s", kImageSize, image}) &&
                 Run({"mkfs.ext4", "-q", "-F", image}) &&
                 Run({"mount", "-o", "loop", image, folder_});
      return;
    case FileSystemKind::kFat32:
      mounted_ = Run({"truncate", "-s", kImageSize, image}) &&
                 Run({"mkfs.vfat", "-F", "32", image}) &&
                 Run({"fusefat", "-o", "rw+,allow_other", image, folder_});
      return;
    case FileSystemKind::kExfat: {
      std::string device;
      if (!Run({"truncate", "-s", kImageSize, image}) || !Run({"mkfs.exfat", image})) return;
      // exfat-fuse wants a block device.
      if (RunCommand({"losetup", "-f", "--show", image}, &device) != 0 || device.empty()) {
        reason_ = "losetup failed: " + device;
        return;
      }
      loop_device_ = device.substr(0, device.find('\n'));
      mounted_ = Run({"mount.exfat-fuse", "-o", "allow_other", loop_device_, folder_});
      return;
    }
    case FileSystemKind::kBindfsView:
      if (real_.empty()) {
        real_ = work + "/bindfs-real";
        fs::create_directories(real_);
      }
      mounted_ = Run({"bindfs", "-o", "allow_other", real_, folder_});
      return;
  }
}

MountedFileSystem::~MountedFileSystem() {
  if (mounted_ && ::umount2(folder_.c_str(), 0) != 0) ::umount2(folder_.c_str(), MNT_DETACH);
  if (!loop_device_.empty()) RunCommand({"losetup", "-d", loop_device_});
}

}  // namespace tarnwick::testing
