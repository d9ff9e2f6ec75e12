/*
 * Mounts a real file system for each MountedFileSystem and undoes it in the destructor. Both
 * constructors check for root and hand over to Mount, which makes the mount point, prepares what
 * the kind needs and sets mounted_. Commands go through Run, which leaves the failing one in
 * reason_ for the test to show. For sshfs, StartSshd first brings up a server on a loopback port.
 * The loop device and the server's pid are recorded before the mount that uses them, so the
 * destructor releases them even when that mount fails.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/mounted_file_system.h"

namespace tarnwick::testing {

namespace {

constexpr char kImageSize[] = "64M";

std::string Joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
  return line;
}

constexpr char kSshd[] = "/usr/sbin/sshd";  // it must be started by its full path
constexpr auto kSshdStartLimit = std::chrono::seconds(10);

// Address and port go in network byte order. Port 0 is meant for bind, which then lets the system
// choose a port.
sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return address;
}

// A port of 127.0.0.1 that nothing listens on now: bound, looked at and let go.
int FreeLoopbackPort() {
  const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (sock < 0) return 0;
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  int port = 0;
  // After binding to port 0, getsockname tells which port the system chose. If either call fails,
  // port stays 0, which callers take as none found.
  if (::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(sock);
  return port;
}

bool Listening(int port) {
  const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (sock < 0) return false;
  const sockaddr_in address = Loopback(port);
  const bool answered =
      ::connect(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(sock);
  return answered;
}

std::string UserName() {
  const passwd* user = ::getpwuid(::geteuid());
  return user != nullptr ? user->pw_name : "root";
}

std::string FileText(const std::string& path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), {});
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
    case FileSystemKind::kSshfs:
      return "sshfs";
  }
  return "?";
}

// Returns the command's exit status, 128 plus the signal number if a signal ended it (137 for
// SIGKILL, 9), or -1 if the pipe, fork or wait failed. A program that cannot be executed gives
// 127, which Run reports as not installed.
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
  // The output is read to its end before waitpid: a child that writes more than the pipe holds
  // would otherwise block while the parent waits for it. The read returns 0 only when no write end
  // is open, hence the parent closes its own first.
  for (ssize_t got; (got = ::read(pipe_fds[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  // A failed fork is noticed only here. With no child and the parent's write end closed, the loop
  // above has ended at once.
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  if (output != nullptr) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Sets reason_ only on failure. In the && chains of Mount the first failing command stops the
// rest, so reason_ names that one.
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
  // The image lies beside the mount point, not in it, where the mount would hide it. For ext4 in
  // "/tmp/w" the two are "/tmp/w/ext4.img" and "/tmp/w/ext4-mounted".
  const std::string image = work + "/" + NameOf(kind) + ".img";
  folder_ = work + "/" + NameOf(kind) + "-mounted";
  fs::create_directories(folder_);
  switch (kind) {
    case FileSystemKind::kTmpfs:
      mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64m") == 0;
      if (!mounted_) reason_ = std::string("mounting a tmpfs: ") + std::strerror(errno);
      return;
    case FileSystemKind::kExt4:
      // The -F makes mkfs.ext4 accept a regular file instead of a block device; for mkfs.vfat
      // below, -F 32 picks the FAT size. Here mount sets up the loop device itself, so
      // loop_device_ stays empty.
      mounted_ = Run({"truncate", "-s", kImageSize, image}) &&
                 Run({"mkfs.ext4", "-q", "-F", image}) &&
                 Run({"mount", "-o", "loop", image, folder_});
      return;
    case FileSystemKind::kFat32:
      // FUSE lets only the mounting user in by default; allow_other opens the mount to a test's
      // other users as well.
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
      // losetup prints the name with a newline, so "/dev/loop3\n" is cut to "/dev/loop3".
      loop_device_ = device.substr(0, device.find('\n'));
      mounted_ = Run({"mount.exfat-fuse", "-o", "allow_other", loop_device_, folder_});
      return;
    }
    case FileSystemKind::kBindfsView:
      // real_ is already set when the constructor for an existing folder was used; otherwise the
      // view gets a new folder to show.
      if (real_.empty()) {
        real_ = work + "/bindfs-real";
        fs::create_directories(real_);
      }
      mounted_ = Run({"bindfs", "-o", "allow_other", real_, folder_});
      return;
    case FileSystemKind::kSshfs: {
      real_ = work + "/sshfs-server";
      fs::create_directories(real_);
      const std::string keys = work + "/sshd";
      const int port = StartSshd(keys);
      // StartSshd has already set reason_.
      if (port == 0) return;
      fuse_user_mount_ = true;
      // The host key is new for each server, so it is neither checked nor remembered, and
      // BatchMode makes ssh fail rather than wait for an answer at a prompt.
      mounted_ = Run({"sshfs", "-o",
                      "IdentityFile=" + keys +
                          "/user,StrictHostKeyChecking=no,"
                          "UserKnownHostsFile=/dev/null,BatchMode=yes,LogLevel=ERROR,port=" +
                          std::to_string(port),
                      UserName() + "@127.0.0.1:" + real_, folder_});
      return;
    }
  }
}

int MountedFileSystem::StartSshd(const std::string& keys) {
  namespace fs = std::filesystem;
  if (::access(kSshd, X_OK) != 0) {
    reason_ = std::string(kSshd) + ": not installed";
    return 0;
  }
  fs::create_directories(keys);
  // Two key pairs: "host" identifies the server; the public half of "user" is what the server
  // accepts, and Mount hands its private half to sshfs.
  if (!Run({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", keys + "/host"}) ||
      !Run({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", keys + "/user"})) {
    return 0;
  }
  // Its privilege separation folder, which a system that never started sshd lacks.
  std::error_code ignored;
  fs::create_directories("/run/sshd", ignored);
  const std::string config = keys + "/sshd_config";
  const std::string log = keys + "/sshd.log";
  // Another program may take the free port before sshd does: then another one.
  for (int attempt = 0; attempt < 5; ++attempt) {
    const int port = FreeLoopbackPort();
    if (port == 0) continue;
    // Written anew for each attempt, as the port changes. The temporary stream closes the file at
    // the end of this statement, before sshd is started to read it.
    std::ofstream(config) << "Port " << port << "\nListenAddress 127.0.0.1\n"
                          << "HostKey " << keys << "/host\n"
                          << "AuthorizedKeysFile " << keys << "/user.pub\n"
                          << "PidFile " << keys << "/sshd.pid\n"
                          << "UsePAM no\nStrictModes no\nPasswordAuthentication no\n"
                          << "KbdInteractiveAuthentication no\nPermitRootLogin prohibit-password\n"
                          << "AllowTcpForwarding no\nX11Forwarding no\n"
                          << "Subsystem sftp internal-sftp\n";
    // Made before the fork: the child of a process with threads may only make system calls.
    std::vector<std::string> words = {kSshd, "-D", "-f", config, "-E", log};
    std::vector<char*> argv;
    // These pointers lead into words, which must stay unchanged until execv has used them.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // With -D sshd stays in the foreground, so this pid is the server's own and can be waited for
    // and signalled.
    const pid_t pid = ::fork();
    if (pid == 0) {
      // Gone with the test, should it die before its teardown.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, STDIN_FILENO);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      ::execv(kSshd, argv.data());
      ::_exit(127);
    }
    if (pid < 0) break;
    sshd_pid_ = pid;
    const auto deadline = std::chrono::steady_clock::now() + kSshdStartLimit;
    while (std::chrono::steady_clock::now() < deadline) {
      // An sshd that has ended is reaped here, and its pid forgotten so that nothing signals a
      // number the system may use again. The next attempt then tries another port.
      if (::waitpid(pid, nullptr, WNOHANG) == pid) {
        sshd_pid_ = -1;
        break;
      }
      if (Listening(port)) return port;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Still running after ten seconds without answering: it is ended and reaped before the next
    // attempt, so one server at most is left for the destructor.
    if (sshd_pid_ > 0) {
      ::kill(sshd_pid_, SIGTERM);
      ::waitpid(sshd_pid_, nullptr, 0);
      sshd_pid_ = -1;
    }
  }
  reason_ = "sshd did not start: " + FileText(log);
  return 0;
}

// The order matters: sshfs needs its server until it is unmounted, and a loop device can be let go
// only once the file system on it is. If a plain unmount is refused, as when a file is still open,
// the mount is detached lazily: it leaves the folder now and ends with its last use.
MountedFileSystem::~MountedFileSystem() {
  if (mounted_ && fuse_user_mount_) {
    if (RunCommand({"fusermount", "-u", folder_}) != 0) {
      RunCommand({"fusermount", "-u", "-z", folder_});
    }
  } else if (mounted_ && ::umount2(folder_.c_str(), 0) != 0) {
    ::umount2(folder_.c_str(), MNT_DETACH);
  }
  if (sshd_pid_ > 0) {
    ::kill(sshd_pid_, SIGTERM);
    ::waitpid(sshd_pid_, nullptr, 0);
  }
  if (!loop_device_.empty()) RunCommand({"losetup", "-d", loop_device_});
}

}  // namespace tarnwick::testing
