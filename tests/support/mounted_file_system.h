// The file systems backups really go to, mounted for one test on Linux: tmpfs, an ext4 image,
// FAT32 and exFAT sticks (through FUSE, as this kernel has no driver of its own for them), a
// bindfs view, which shows another folder under inode numbers of its own, and a network share:
// sshfs from an sshd of the test's own on 127.0.0.1. Mounting needs root and the tools of
// scripts/install-deps.sh; tests skip with the reason where a mount is refused.
#pragma once

#include <string>
#include <vector>

namespace tarnwick::testing {

enum class FileSystemKind { kTmpfs, kExt4, kFat32, kExfat, kBindfsView, kSshfs };

const char* NameOf(FileSystemKind kind);

class MountedFileSystem {
 public:
  // Mounts a new file system of `kind` in `work`, a folder of the test's own.
  MountedFileSystem(FileSystemKind kind, const std::string& work);
  // For kBindfsView: a view of the existing folder `real`, mounted in `work`.
  MountedFileSystem(const std::string& real, const std::string& work);
  // Undone also when the test failed; FUSE servers, loop devices and the sshd go with it.
  ~MountedFileSystem();
  MountedFileSystem(const MountedFileSystem&) = delete;
  MountedFileSystem& operator=(const MountedFileSystem&) = delete;

  bool Mounted() const { return mounted_; }
  // Why not, when it is not.
  const std::string& Reason() const { return reason_; }
  // Where the file system is, with no separator at the end.
  const std::string& Folder() const { return folder_; }
  // For a view: the folder it shows. For sshfs: the folder on the server's side, where a change
  // is made as another client of the share would make it.
  const std::string& Real() const { return real_; }

 private:
  bool Run(const std::vector<std::string>& command);
  void Mount(FileSystemKind kind, const std::string& work);
  // An sshd on a free port of 127.0.0.1, with keys made here; its port, or 0 with reason_ set.
  int StartSshd(const std::string& keys);

  std::string folder_;
  std::string real_;
  std::string loop_device_;
  int sshd_pid_ = -1;
  bool fuse_user_mount_ = false;  // undone with fusermount
  bool mounted_ = false;
  std::string reason_;
};

// Runs a command and waits for it: its exit status, and what it wrote to `output`.
int RunCommand(const std::vector<std::string>& command, std::string* output = nullptr);

}  // namespace tarnwick::testing
