// Replaces a file without ever leaving it half written: the new contents go to a temporary
// file beside it, which is renamed over it only once they are complete.
#pragma once

#include <string>

namespace tarnwick {

class ReplacementFile {
 public:
  explicit ReplacementFile(std::string destination);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Creates the temporary file. Refuses, as writing in place would, a destination that is a
  // folder or that may not be written. The temporary file gets the destination's permissions,
  // or those of a new file when there is no destination yet.
  bool Open();

  int Descriptor() const { return fd_; }
  bool ReplacesExistingFile() const { return replaces_existing_; }

  // Puts the new contents in place. With `flush`, the data and the folder entry reach the disk
  // before this returns.
  bool Commit(bool flush);

  // The errno of the first failure.
  int Error() const { return error_; }

 private:
  bool Fail(int error);
  void Discard();

  std::string destination_;
  std::string temp_path_;
  int fd_ = -1;
  int error_ = 0;
  bool replaces_existing_ = false;
};

// Writes every byte, carrying on after partial writes; false with errno set on failure.
bool WriteFully(int fd, const char* data, std::size_t size);

// fsync of the folder that holds `path`, so a rename in it is on disk.
bool FlushFolderOf(const std::string& path);

// The permissions a newly created file gets: 0666 less the umask.
unsigned NewFileMode();

}  // namespace tarnwick
