// The file a copy reads, and what a move needs to know before it deletes one: which file a path
// names and whether it changed. One implementation per system (source_file_linux.cpp, ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/result.h"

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
  // The volume keeps a file's number for as long as the file lives. FUSE file systems and
  // network ones may number a file anew on any lookup (sshfs does after a rename), so there the
  // number proves nothing either way.
  bool stable_identity = true;

  // Whether the two show one file: by its number, or where numbers prove nothing, by an
  // unchanged size and modification time.
  bool SameFileAs(const FileSnapshot& other) const {
    if (device != other.device) return false;
    if (file_index == other.file_index) return true;
    return !(stable_identity && other.stable_identity) && size == other.size &&
           modified_ns == other.modified_ns;
  }
  // The very same file by its number: what to go by where taking two files for one would be
  // worse than taking one file for two.
  bool SameFileNumberAs(const FileSnapshot& other) const {
    return device == other.device && file_index == other.file_index;
  }
  // Nothing wrote to, resized or replaced the file between `earlier` and this, as far as the
  // volume lets one tell.
  bool UnchangedSince(const FileSnapshot& earlier) const {
    return kind == earlier.kind && device == earlier.device && size == earlier.size &&
           modified_ns == earlier.modified_ns && changed_ns == earlier.changed_ns &&
           (file_index == earlier.file_index || !(stable_identity && earlier.stable_identity));
  }
  bool operator==(const FileSnapshot&) const = default;
};

// What `path` names now, following links: nothing when no file has that name (a path through a
// missing folder too), an error when the system cannot tell (an unreadable folder, a failing
// disk).
Result<std::optional<FileSnapshot>> LookUp(const std::string& path);

// The same, where a failure to tell counts as nothing there.
inline std::optional<FileSnapshot> SnapshotOf(const std::string& path) {
  Result<std::optional<FileSnapshot>> found = LookUp(path);
  return found ? *found : std::nullopt;
}

struct RemoveOutcome {
  // kNotGone: the system said it deleted the file, but it is still there (a network share or a
  // read-only volume that takes the request and drops it).
  enum class Result { kRemoved, kChanged, kFailed, kNotGone };
  Result result = Result::kFailed;
  SystemError error = {};  // kFailed: why
};

// Deletes the file `path` names if it is still the file of `snapshot`, unchanged, and makes sure
// it is gone. Where the system allows, the check and the deletion are made on one handle, so no
// file saved under the name in between is deleted instead.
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

  // Never waits: a pipe that appeared under the name does not block the open.
  Result<void> Open(const std::string& path);
  // The same, for reading back what the storage itself holds, past what the system keeps of the
  // file in memory where the system lets a program ask for that (it must have been flushed), and
  // on a network file system, what the server holds.
  // Reads then take buffers aligned to kStorageAlignment and sizes that are multiples of it.
  Result<void> OpenFromStorage(const std::string& path);
  // Bytes read into `buffer`, 0 at the end of the file.
  Result<std::size_t> Read(char* buffer, std::size_t size);
  // Opened from the storage and reading straight from the disk: a short read is the file's end,
  // and no read may start where it left off.
  bool ReadsStraightFromDisk() const { return direct_; }
  // The opened file as it is now.
  Result<FileSnapshot> Snapshot() const;

 private:
  // Holds `handle` in place of what was held.
  void Adopt(std::intptr_t handle, bool direct);
  // Reads straight from the disk that the file system refuses after all: read through the
  // system's cache from where they stopped, dropped first where the system allows.
  bool ReadThroughCache();

  std::intptr_t handle_ = -1;  // the system's handle; -1 when closed
  bool direct_ = false;
  std::string path_;  // opened from storage: for opening it again
};

}  // namespace tarnwick
