#include "platform/replacement_file.h"

#include <algorithm>
#include <vector>

#include "platform/path_text.h"
#include "platform/replacement_steps.h"

namespace tarnwick {

namespace {

constexpr std::size_t kInPlaceChunk = 1u << 20;

std::string FolderOrCurrent(const std::string& path) {
  std::string folder = FolderPart(path);
  return folder.empty() ? std::string(".") + kPreferredSeparator : folder;
}

}  // namespace

ReplacementFile::ReplacementFile(std::string destination, TemporaryFile temporary,
                                 ExistingFile existing)
    : destination_(steps::ResolveDestination(destination)),
      folder_(FolderOrCurrent(destination_)),
      temporary_(temporary),
      existing_policy_(existing),
      native_(steps::NewNative()) {}

ReplacementFile::~ReplacementFile() { Discard(); }

SystemError ReplacementFile::Fail(int error) {
  if (error_ == 0) error_ = error;
  Discard();
  return {error_};
}

void ReplacementFile::Discard() { steps::Discard(*native_); }

bool IsNameTaken(const SystemError& error) { return steps::IsNameTaken(error.code); }

Result<void> ReplacementFile::Open() {
  const std::int64_t started = steps::Now();
  if (const int error = steps::LookAtDestination(*native_, destination_, existing_)) {
    return Fail(error);
  }
  if (existing_ && existing_policy_ == ExistingFile::kKeep) return Fail(steps::NameTakenError());

  steps::RemoveLeftovers(folder_, started);
  const bool keeps_names = steps::KeepsEveryName(folder_);
  if (keeps_names && existing_) {
    folder_refused_ = true;  // only an overwrite in place leaves no name behind there
    return Fail(steps::NotPermittedError());
  }
  int error = steps::kNoUnnamedFile;
  if (temporary_ == TemporaryFile::kUnnamedWherePossible) {
    error = steps::CreateUnnamed(*native_, folder_, existing_.has_value());
  }
  if (error == steps::kNoUnnamedFile) {
    // A temporary name there could never be removed again.
    if (keeps_names) return OpenNewInPlace();
    error = steps::CreateNamed(*native_, folder_, existing_.has_value());
  }
  if (error != 0) {
    folder_refused_ = steps::FolderRefusedNewFile(error);
    return Fail(error);
  }
  if (existing_) {
    if (const int refused = steps::GiveRightsOfReplaced(*native_, destination_)) {
      return Fail(refused);
    }
  }
  return {};
}

// A new file in a folder that never lets a name go again: written under its own name at once,
// as a plain copy would.
Result<void> ReplacementFile::OpenNewInPlace() {
  if (const int error = steps::CreateInPlace(*native_, destination_)) return Fail(error);
  in_place_ = true;
  left_ = Left::kIncomplete;  // a name there stays for good
  return {};
}

bool ReplacementFile::MayWriteInPlaceInstead() const {
  return folder_refused_ && existing_.has_value() && !in_place_;
}

Result<void> ReplacementFile::OpenInPlace() {
  if (!MayWriteInPlaceInstead()) return Fail(error_ != 0 ? error_ : steps::BadHandleError());
  // Not emptied: its old bytes go only as the new ones come.
  if (const int error = steps::OpenInPlace(*native_, destination_, *existing_)) {
    error_ = 0;
    return Fail(error);
  }
  written_ = 0;
  in_place_ = true;
  error_ = 0;
  return {};
}

Result<std::size_t> ReplacementFile::Write(const char* data, std::size_t size) {
  std::size_t stored = 0;
  if (const int error = steps::Write(*native_, data, size, stored)) {
    if (error_ == 0) error_ = error;
    return SystemError{error_};
  }
  written_ += stored;
  if (in_place_ && stored > 0) left_ = Left::kIncomplete;
  return stored;
}

Result<void> ReplacementFile::WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const Result<std::size_t> written = Write(data, size);
    if (!written) return Fail(error_);
    if (*written == 0) return Fail(steps::DiskFullError());
    data += *written;
    size -= *written;
  }
  return {};
}

Result<void> ReplacementFile::WriteBehind(std::uint64_t written, std::uint64_t chunk) {
  if (const int error = steps::WriteBehind(*native_, written, chunk)) {
    if (error_ == 0) error_ = error;
    return SystemError{error_};
  }
  return {};
}

Result<std::uint64_t> ReplacementFile::WrittenSize() {
  std::uint64_t size = 0;
  if (const int error = steps::StoredSize(*native_, size)) {
    if (error_ == 0) error_ = error;
    return SystemError{error_};
  }
  // Written over in place, the old file's tail is still there until the commit cuts it.
  return in_place_ ? std::min(size, written_) : size;
}

Result<void> ReplacementFile::Commit() {
  if (!steps::IsOpen(*native_)) return Fail(error_ != 0 ? error_ : steps::BadHandleError());
  if (in_place_) return CommitInPlace();
  if (const int error = flush_ ? steps::Flush(*native_) : 0) return Fail(error);

  bool place_new = !existing_.has_value();
  if (existing_) {
    const Result<std::optional<FileSnapshot>> now = LookUp(destination_);
    if (!now) return Fail(now.Error().code);
    // Gone meanwhile: nothing to lose there, but no file that takes the name is replaced. Nor
    // is a new version another program saved under the name meanwhile.
    place_new = !now->has_value();
    if (*now && !(*now)->SameFileAs(*existing_)) return Fail(kDestinationReplacedMeanwhile);
  }
  if (place_new) {
    bool named = false;
    if (const int error = steps::PlaceNew(*native_, destination_, named)) {
      // The name was given, but its second one could not be taken back.
      if (named) left_ = Left::kNewContents;
      return Fail(error);
    }
  } else if (const int error = steps::PlaceOver(*native_, folder_, destination_)) {
    if (!steps::FolderRefusedRename(error)) return Fail(error);
    return WriteOverFromTemporary();
  }
  return FinishPlaced(place_new);
}

// The name is given: the new file is in place, and only its folder entry has yet to reach the
// disk. Should that fail, a name that was new is taken back, so the destination is as it was.
Result<void> ReplacementFile::FinishPlaced(bool placed_new) {
  left_ = Left::kNewContents;
  FileSnapshot placed;
  int error = steps::Snapshot(*native_, placed);
  if (error == 0 && flush_) error = steps::FlushPlacement(*native_, folder_);
  // Closed only now, so the lock covers the temporary file's name for as long as it has one. A
  // failed close can still mean lost data (network file systems report late).
  const int closed = steps::Close(*native_);
  if (error == 0) error = closed;
  if (error != 0) {
    if (placed_new && steps::RemoveName(destination_) == 0) left_ = Left::kAsItWas;
    return Fail(error);
  }
  committed_ = placed;
  return {};
}

// Cuts the file written over in place to its new length and puts it on the disk, with its
// folder entry where the name is new.
Result<void> ReplacementFile::FinishInPlace(Native& file) {
  int error = steps::SetLength(file, written_);
  if (error == 0) {
    left_ = Left::kNewContents;
    if (flush_) error = steps::Flush(file);
    if (error == 0 && flush_ && !existing_) error = steps::FlushPlacement(file, folder_);
  }
  FileSnapshot written;
  if (error == 0) error = steps::Snapshot(file, written);
  const int closed = steps::Close(file);
  if (error == 0) error = closed;
  if (error != 0) return Fail(error);
  committed_ = written;
  return {};
}

Result<void> ReplacementFile::CommitInPlace() {
  FileSnapshot opened;
  if (const int error = steps::Snapshot(*native_, opened)) return Fail(error);
  // Someone saved a new version under the name meanwhile: ours went into the old file, which
  // is not where the copy was to be.
  const Result<std::optional<FileSnapshot>> named = LookUp(destination_);
  if (!named) return Fail(named.Error().code);
  if (!*named || !(*named)->SameFileAs(opened)) return Fail(kDestinationReplacedMeanwhile);
  return FinishInPlace(*native_);
}

// Where the folder refuses to let a file be renamed over the destination but the destination
// may be written: the temporary file's contents are written over it, from its start, and cut to
// length.
Result<void> ReplacementFile::WriteOverFromTemporary() {
  const steps::NativePointer over = steps::NewNative();
  if (const int error = steps::OpenInPlace(*over, destination_, *existing_)) return Fail(error);
  std::vector<char> buffer(kInPlaceChunk);
  for (std::uint64_t done = 0; done < written_;) {
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(written_ - done, kInPlaceChunk));
    std::size_t got = 0;
    int error = steps::ReadAt(*native_, buffer.data(), wanted, done, got);
    if (error == 0 && got == 0) error = steps::ShortReadError();
    if (error == 0) {
      left_ = Left::kIncomplete;
      error = steps::WriteAt(*over, buffer.data(), got, done);
    }
    if (error != 0) {
      steps::Close(*over);
      return Fail(error);
    }
    done += got;
  }
  if (Result<void> finished = FinishInPlace(*over); !finished) return finished;
  Discard();
  return {};
}

}  // namespace tarnwick
