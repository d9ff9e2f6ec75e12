// The file a copy reads, and what a move needs to know before it deletes one: which file a path
// names and whether it changed. One implementation per system (source_file_posix.cpp, ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tarnwick {

enum class FileKind { kRegular, kFolder, kOther };

// A file's identity and the marks any change to it leaves. Two snapshots of one file are equal
// only if nothing wrote to it, resized it, renamed another file over its name or changed its
// attributes in between.
struct FileSnapshot {
  FileKind kind = FileKind::kOther;
  std::uint64_t device = 0;      // the volume
  std::uint64_t file_index = 0;  // the file on that volume (inode)
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;  // status change: attributes, links, any write

  bool SameFileAs(const FileSnapshot& other) const {
    return device == other.device && file_index == other.file_index;
  }
  bool operator==(const FileSnapshot&) const = default;
};

// What `path` names now, following links; nothing when it names nothing we may look at.
std::optional<FileSnapshot> SnapshotOf(const std::string& path);

// True when `path` still names the file of `snapshot`, unchanged.
inline bool StillSame(const std::string& path, const FileSnapshot& snapshot) {
  const std::optional<FileSnapshot> now = SnapshotOf(path);
  return now.has_value() && *now == snapshot;
}

struct RemoveOutcome {
  enum class Result { kRemoved, kChanged, kFailed };
  Result result = Result::kFailed;
  int error = 0;  // kFailed: the system's error code
};

// Deletes the file `path` names if it is still the file of `snapshot`, unchanged. Where the
// system allows, the check and the deletion are made on one handle, so no file saved under the
// name in between is deleted instead.
RemoveOutcome RemoveFileIfUnchanged(const std::string& path, const FileSnapshot& snapshot);

// What reads straight from a disk need of their buffers' addresses and sizes.
inline constexpr std::size_t kStorageAlignment = 4096;

// A file opened for reading only, which other programs may still read, write or delete.
class SourceFile {
 public:
  SourceFile() = default;
  ~SourceFile();
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;

  // Never waits: a pipe that appeared under the name does not block the open. On failure
  // LastSystemError() says why.
  bool Open(const std::string& path);
  // The same, for reading back what the storage itself holds, past what the system keeps of the
  // file in memory where the system lets a program ask for that (it must have been flushed).
  // Reads then take buffers aligned to kStorageAlignment and sizes that are multiples of it.
  bool OpenFromStorage(const std::string& path);
  // Bytes read into `buffer`, 0 at the end of the file, -1 on failure.
  std::int64_t Read(char* buffer, std::size_t size);
  // Reads go on from the start again.
  bool Rewind();
  // Opened from the storage and reading straight from the disk: a short read is the file's end,
  // and no read may start where it left off.
  bool ReadsStraightFromDisk() const { return direct_; }
  // The opened file as it is now.
  std::optional<FileSnapshot> Snapshot() const;

 private:
  std::intptr_t handle_ = -1;  // the system's handle; -1 when closed
  bool direct_ = false;
};

}  // namespace tarnwick
