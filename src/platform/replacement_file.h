// Replaces a file without ever leaving it half written: the new contents go to a temporary
// file beside it, which takes the destination's name only once they are complete and on the
// disk. The protocol is written once (replacement_file.cpp) over the steps each system takes in
// its own way (replacement_steps.h).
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
  // error (EEXIST, ERROR_ALREADY_EXISTS; IsNameTaken) instead.
  kKeep,
};

// The start of the name of every named temporary file, so a later write can recognise one that
// a crash left behind.
inline constexpr char kTemporaryPrefix[] = ".tarnwick-";

// The error code when the destination's name no longer led to the file that was there at the
// start, so the copy could not take its place: someone saved a new version meanwhile.
inline constexpr int kDestinationReplacedMeanwhile = -1;

// The failure was a file of the destination's name where none may be (ExistingFile::kKeep, or
// one that appeared during the write).
bool IsNameTaken(const SystemError& error);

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
  Result<void> Open();

  // After a failed Open: the folder takes no new file from us, or would keep any name we gave
  // it for good, but the destination exists and may be written.
  bool MayWriteInPlaceInstead() const;
  // Writes straight over the existing destination instead, from its start. Its old bytes go only
  // as new ones take their place, and what is left beyond the new end is cut off at the commit,
  // so a destination that is secretly the source itself (another view of its folder) gets its
  // own bytes back. A failure leaves it partly written.
  Result<void> OpenInPlace();

  // Bytes stored (fewer than `size` when the disk takes fewer).
  Result<std::size_t> Write(const char* data, std::size_t size);
  Result<void> WriteAll(const char* data, std::size_t size);
  // Starts sending the `chunk` bytes before `written` to the disk and waits for the chunk
  // before those, so the final flush is short. An error when the disk failed to take what was
  // waited for: that error would not be reported again.
  Result<void> WriteBehind(std::uint64_t written, std::uint64_t chunk);
  // What the file system holds of the new contents so far.
  Result<std::uint64_t> WrittenSize();

  // Only for measuring what the flushes cost: Commit then leaves the data and the name to reach
  // the disk in the system's own time.
  void SkipFlushesForMeasuring() { flush_ = false; }

  // Puts the new contents in place, on the disk: the data, then the folder entry, are flushed
  // before this returns. A destination that did not exist when Open ran is never
  // replaced: if a file took its name meanwhile, this fails and leaves that file alone. Nor is
  // one that existed replaced when its name leads to another file now (a new version saved by
  // another program): that fails with kDestinationReplacedMeanwhile. Where the folder refuses
  // the rename but the destination may be written, the new contents are written over it in
  // place.
  Result<void> Commit();

  // After a successful Commit: the file that now holds the new contents at the destination.
  const std::optional<FileSnapshot>& Committed() const { return committed_; }
  // What a failure left at the destination.
  enum class Left {
    kAsItWas,
    // Written over in place, or made under its own name in a folder that keeps every name, and
    // not finished: neither the old file nor the new.
    kIncomplete,
    // The new contents, in place of what was there, but a step after that failed (a flush, a
    // close), so they may not be on the disk.
    kNewContents,
  };
  Left LeftAtDestination() const { return left_; }

  // The system's handles and names, as each system's steps define them.
  struct Native;
  struct NativeDeleter {
    void operator()(Native* native) const;
  };

 private:
  // Keeps the first failure's error: each call that fails after it reports that one.
  SystemError Fail(int error);
  void Discard();
  Result<void> OpenNewInPlace();
  Result<void> CommitInPlace();
  Result<void> WriteOverFromTemporary();
  Result<void> FinishPlaced(bool placed_new);
  Result<void> FinishInPlace(Native& file);

  std::string destination_;
  std::string folder_;
  TemporaryFile temporary_;
  ExistingFile existing_policy_;
  std::unique_ptr<Native, NativeDeleter> native_;
  std::optional<FileSnapshot> existing_;  // the file to replace, as Open found it
  std::optional<FileSnapshot> committed_;
  std::uint64_t written_ = 0;  // bytes written from the start
  int error_ = 0;
  bool folder_refused_ = false;
  bool in_place_ = false;
  Left left_ = Left::kAsItWas;
  bool flush_ = true;
};

// The permissions a newly created file gets: 0666 less the umask.
unsigned NewFileMode();

}  // namespace tarnwick
