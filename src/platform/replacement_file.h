// Replaces a file without ever leaving it half written: the new contents go to a temporary
// file beside it, which takes the destination's name only once they are complete. One
// implementation per system (replacement_file_posix.cpp, ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/source_file.h"

namespace tarnwick {

enum class TemporaryFile {
  // A file without a name where the file system offers one, so a crash leaves nothing behind;
  // a named one elsewhere.
  kUnnamedWherePossible,
  // Always a named one, as on a file system without unnamed files.
  kNamed,
};

enum class ExistingFile {
  kReplace,
  // A file already there is never replaced: Open and Commit fail with the system's "name taken"
  // error (EEXIST, ERROR_ALREADY_EXISTS) instead.
  kKeep,
};

// The start of the name of every named temporary file, so a later write can recognise one that
// a crash left behind.
inline constexpr char kTemporaryPrefix[] = ".tarnwick-";

// Error() when the destination's name no longer led to the file that was there at the start,
// so the copy could not take its place: someone saved a new version meanwhile.
inline constexpr int kDestinationReplacedMeanwhile = -1;

class ReplacementFile {
 public:
  explicit ReplacementFile(std::string destination,
                           TemporaryFile temporary = TemporaryFile::kUnnamedWherePossible,
                           ExistingFile existing = ExistingFile::kReplace);
  // An uncommitted temporary file is removed.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Creates the temporary file, first removing the temporary files that earlier writes into the
  // same folder left behind when they were killed. Refuses, as writing in place would, a
  // destination that is a folder, not a plain file, a link to nowhere, or may not be written.
  // When it replaces a file, the temporary file gets that file's permissions, owner, access
  // control list and user attributes (those the file system can store, and never wider rights
  // than the old file had); otherwise those of any new file.
  bool Open();

  // After a failed Open: the folder takes no new file from us, or would keep any name we gave
  // it for good, but the destination exists and may be written.
  bool MayWriteInPlaceInstead() const;
  // Writes straight over the existing destination instead, from its start. Its old bytes go only
  // as new ones take their place, and what is left beyond the new end is cut off at the commit,
  // so a destination that is secretly the source itself (another view of its folder) gets its
  // own bytes back. A failure leaves it partly written.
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
  // replaced: if a file took its name meanwhile, this fails and leaves that file alone. Nor is
  // one that existed replaced when its name leads to another file now (a new version saved by
  // another program): that fails with kDestinationReplacedMeanwhile. Where the folder refuses
  // the rename but the destination may be written, the new contents are written over it in
  // place. With `flush`, the data and the folder entry reach the disk before this returns.
  bool Commit(bool flush);

  // After a successful Commit: the file that now holds the new contents at the destination.
  const std::optional<FileSnapshot>& Committed() const { return committed_; }

  // The system's error code of the first failure, or kDestinationReplacedMeanwhile.
  int Error() const { return error_; }
  // The failure was a file of the destination's name where none may be (ExistingFile::kKeep, or
  // one that appeared during the write).
  bool NameTaken() const;

  struct Native;  // the system's handles and names, as each system's file defines them

 private:
  bool Fail(int error);
  void Discard();
  // Steps of Open and Commit, for the systems that need them.
  bool OpenNewInPlace();
  bool ReplaceExisting(bool flush);
  bool CommitInPlace(bool flush);
  // Lets go of the new file once it is in place; `placed_new`: its name is to go again should
  // that fail.
  bool Close(bool flush, bool placed_new);

  std::string destination_;
  TemporaryFile temporary_;
  ExistingFile existing_;
  std::unique_ptr<Native> native_;
  std::optional<FileSnapshot> committed_;
  int error_ = 0;
  bool replaces_existing_ = false;
  bool folder_refused_ = false;
  bool in_place_ = false;
};

// The permissions a newly created file gets: 0666 less the umask.
unsigned NewFileMode();

}  // namespace tarnwick
