// The steps of a replacement that each system takes in its own way, for replacement_file.cpp,
// which puts them together once. One implementation per system (replacement_steps_linux.cpp,
// replacement_steps_windows.cpp). Each returns 0 or the system's error code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/replacement_file.h"

namespace tarnwick::steps {

using Native = ReplacementFile::Native;
using NativePointer = std::unique_ptr<Native, ReplacementFile::NativeDeleter>;

NativePointer NewNative();

// The path the protocol writes to: a symbolic link to an existing file is written through, as
// writing in place would; on Windows, a whole path.
std::string ResolveDestination(const std::string& path);

// The system's clock, in the units it stamps files with.
std::int64_t Now();

// What stands at the destination: 0 with nothing there, or with a plain file that may be
// written, whose rights `native` remembers for the new file; else the error a write in place
// would meet (a folder, not a plain file, a link to nowhere, write protection).
int LookAtDestination(Native& native, const std::string& destination,
                      std::optional<FileSnapshot>& existing);

// Removes the temporary files of ours in `folder` that no running write holds and that were
// last written before `started`: those of writes that were killed.
void RemoveLeftovers(const std::string& folder, std::int64_t started);

// A folder that takes new names but never lets one go (an append-only folder on Linux).
bool KeepsEveryName(const std::string& folder);

// CreateUnnamed's answer where the file system (or the system) offers no file without a name.
inline constexpr int kNoUnnamedFile = -2;
// A temporary file without a name in `folder`, where there are such files; else kNoUnnamedFile.
// It has the rights of a new file, or stays private until it gets the replaced file's
// (`replacing`).
int CreateUnnamed(Native& native, const std::string& folder, bool replacing);
// The same, as a hidden, named temporary file that a later write recognises as a leftover should
// this one be killed.
int CreateNamed(Native& native, const std::string& folder, bool replacing);
bool IsOpen(const Native& native);
// Gives the temporary file what the replaced file at `destination` had of rights and attributes.
int GiveRightsOfReplaced(Native& native, const std::string& destination);
// A new file under the destination's own name, failing if the name is taken.
int CreateInPlace(Native& native, const std::string& destination);
// The existing destination, opened to be written over without being emptied, if its name still
// leads to `expected`; kDestinationReplacedMeanwhile when it leads to another file.
int OpenInPlace(Native& native, const std::string& destination, const FileSnapshot& expected);

// Stores up to `size` bytes, retrying where the system was interrupted; `stored` says how many.
int Write(Native& native, const char* data, std::size_t size, std::size_t& stored);
int ReadAt(Native& native, char* buffer, std::size_t size, std::uint64_t offset, std::size_t& got);
int WriteAt(Native& native, const char* data, std::size_t size, std::uint64_t offset);
// Starts writing the chunk before `written` and waits for the one before it; the error the disk
// gave for what was waited for, which no later flush reports again.
int WriteBehind(Native& native, std::uint64_t written, std::uint64_t chunk);
int StoredSize(Native& native, std::uint64_t& size);
int SetLength(Native& native, std::uint64_t size);
// Sends the file's data to the disk; a file system that cannot flush is not a failure.
int Flush(Native& native);
int Snapshot(Native& native, FileSnapshot& snapshot);

// Gives the temporary file the destination's name if nothing has it; the "name taken" error
// when something does. `named`: it failed after the destination got its name all the same.
int PlaceNew(Native& native, const std::string& destination, bool& named);
// Gives the temporary file in `folder` the destination's name in place of the file there.
int PlaceOver(Native& native, const std::string& folder, const std::string& destination);
// A rename over the destination that failed with `error` because the folder does not let us
// rename or remove files in it (a shared sticky folder, a security module): the contents may
// still be written over the destination in place.
bool FolderRefusedRename(int error);
// An error on creating a file in a folder that says the folder takes no new file from us.
bool FolderRefusedNewFile(int error);

// Sends the name just given to the file in `folder` to the disk; where the folder may not be
// opened for that, the file's whole volume.
int FlushPlacement(Native& native, const std::string& folder);
// Lets go of the file; the error a network file system may report only now.
int Close(Native& native);
// Removes a name the protocol gave and now takes back.
int RemoveName(const std::string& path);
// Lets go of the file, and removes it while it is still a temporary one.
void Discard(Native& native);

bool IsNameTaken(int error);
// The error for a name that is taken, as the system gives it.
int NameTakenError();
int BadHandleError();
int DiskFullError();
int NotPermittedError();
// A file that gave back fewer bytes than were written to it.
int ShortReadError();

}  // namespace tarnwick::steps
