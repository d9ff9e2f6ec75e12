// Replaces a file without ever leaving it half written: the new contents go to a temporary
// file beside it, which takes the destination's name only once they are complete. One
// implementation per system (replacement_file_posix.cpp, ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tarnwick {

enum class TemporaryFile {
  // A file without a name where the file system offers one, so a crash leaves nothing behind;
  // a named one elsewhere.
  kUnnamedWherePossible,
  // Always a named one, as on a file system without unnamed files.
  kNamed,
};

// The start of the name of every named temporary file, so a later write can recognise one that
// a crash left behind.
inline constexpr char kTemporaryPrefix[] = ".tarnwick-";

class ReplacementFile {
 public:
  explicit ReplacementFile(std::string destination,
                           TemporaryFile temporary = TemporaryFile::kUnnamedWherePossible);
  // An uncommitted temporary file is removed.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Creates the temporary file, first removing the temporary files that earlier writes into the
  // same folder left behind when they were killed. Refuses, as writing in place would, a
  // destination that is a folder, not a plain file, a link to nowhere, or may not be written.
  // When it replaces a file, the temporary file gets that file's permissions, owner, access
  // control list and user attributes; otherwise those of any new file.
  bool Open();

  // After a failed Open: the folder takes no new file from us, but the destination exists and
  // may be written.
  bool MayWriteInPlaceInstead() const;
  // Writes straight into the existing destination instead, emptying it first; a failure then
  // leaves it partly written.
  bool OpenInPlace();

  // Bytes stored (fewer than `size` when the disk takes fewer), -1 on failure.
  std::int64_t Write(const char* data, std::size_t size);
  bool WriteAll(const char* data, std::size_t size);
  // Starts sending the `chunk` bytes before `written` to the disk and waits for the chunk
  // before those, so a final flush is short. A hint: it reports nothing.
  void WriteBehind(std::uint64_t written, std::uint64_t chunk);
  // What the file system holds of the new contents so far.
  std::optional<std::uint64_t> WrittenSize() const;

  // Committing puts the new file in the place of an existing one, which is then gone: the new
  // one must be on disk first. False when writing in place.
  bool ReplacesExistingFile() const { return replaces_existing_ && !in_place_; }
  bool WritesInPlace() const { return in_place_; }

  // Puts the new contents in place. A destination that did not exist when Open ran is never
  // replaced: if a file took its name meanwhile, this fails and leaves that file alone. With
  // `flush`, the data and the folder entry reach the disk before this returns.
  bool Commit(bool flush);

  // The system's error code of the first failure.
  int Error() const { return error_; }

 private:
  struct Native;  // the system's handles and names

  bool Fail(int error);
  void Discard();

  std::string destination_;
  TemporaryFile temporary_;
  std::unique_ptr<Native> native_;
  int error_ = 0;
  bool replaces_existing_ = false;
  bool folder_refused_ = false;
  bool in_place_ = false;
};

// The permissions a newly created file gets: 0666 less the umask.
unsigned NewFileMode();

}  // namespace tarnwick
