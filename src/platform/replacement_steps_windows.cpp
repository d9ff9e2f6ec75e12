// The new contents go to a hidden temporary file beside the destination, marked to be deleted
// when its handle closes, so a copy that is killed or fails leaves nothing behind. At the commit
// the mark is taken back and the file is renamed over the destination through its own handle.
//
// Why a rename (what MoveFileExW with MOVEFILE_REPLACE_EXISTING does) and not ReplaceFileW:
// ReplaceFileW works on names, so the temporary file would have to be closed or shared for
// deletion first, and a crash in between would leave it behind, unguarded against a sweep by
// another copy; it has no form that refuses to replace a file that appeared meanwhile; and what
// it carries over (named streams, object identifiers, ...) differs between systems and file
// systems. Instead the temporary file is given, before the rename, what an overwrite in place
// would keep of the old file: its security descriptor (who may read and write it) and its hidden
// and system attributes. The read-only attribute is honoured by refusing, as writing in place
// would be refused. MOVEFILE_WRITE_THROUGH's part is played by flushing the file before the
// rename and again after it.

#include <aclapi.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "platform/file_info_windows.h"
#include "platform/path_text.h"
#include "platform/quiet_drive_errors_windows.h"
#include "platform/replacement_steps.h"
#include "platform/utf16_windows.h"

namespace tarnwick {

struct ReplacementFile::Native {
  OwnedHandle file;
  std::wstring temp_path;  // while the temporary file has a name of ours
  bool marked = false;     // to be deleted when the handle closes
  DWORD kept_attributes = 0;
  // The replaced file's security descriptor, where its volume keeps one.
  std::vector<char> security;
};

void ReplacementFile::NativeDeleter::operator()(Native* native) const {
  steps::Discard(*native);
  delete native;
}

namespace {

constexpr std::size_t kRandomLength = 6;
// Attributes a replaced file keeps; anything else is what a new file gets.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
// A file another program (a virus scanner, an indexer, a reader of the settings) holds open for
// a moment cannot be replaced meanwhile: the rename is tried again for this long.
constexpr std::chrono::milliseconds kRenameRetries{1000};
constexpr std::chrono::milliseconds kRenamePause{50};

bool IsTemporaryName(std::wstring_view name) {
  const std::string_view prefix = kTemporaryPrefix;
  if (name.size() != prefix.size() + kRandomLength) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (name[i] != static_cast<wchar_t>(prefix[i])) return false;
  }
  for (const wchar_t c : name.substr(prefix.size())) {
    if (!(c >= L'0' && c <= L'9') && !(c >= L'a' && c <= L'z') && !(c >= L'A' && c <= L'Z')) {
      return false;
    }
  }
  return true;
}

std::uint64_t Mixed(std::uint64_t value) {
  value += 0x9E3779B97F4A7C15ull;
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
  return value ^ (value >> 31);
}

// A taken name only costs another try, so the clock, the process and a counter are noise enough.
std::wstring RandomTemporaryName(const std::wstring& folder) {
  static constexpr char kLetters[] =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static std::uint64_t counter = 0;
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  std::uint64_t noise =
      Mixed(static_cast<std::uint64_t>(now.QuadPart) ^
            (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 40) ^ Mixed(++counter));
  std::wstring name = folder + Utf16FromUtf8(kTemporaryPrefix);
  for (std::size_t i = 0; i < kRandomLength; ++i) {
    name += static_cast<wchar_t>(kLetters[noise % (sizeof kLetters - 1)]);
    noise /= sizeof kLetters - 1;
  }
  return name;
}

// A new hidden temporary file in `folder` under a name nobody has taken, with `path` its name;
// INVALID_HANDLE_VALUE, the system's error left for GetLastError, when the folder takes none.
// No file on Windows is without a name, so both kinds of temporary file are named ones; the
// mark to delete it on close does what an unnamed file does on Linux.
HANDLE CreateTemporaryFile(const std::wstring& folder, bool with_security, std::wstring& path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = RandomTemporaryName(folder);
    // Nobody else may delete it, which keeps the sweep for leftovers off it; readers (a virus
    // scanner) may look.
    HANDLE file = ::CreateFileW(
        path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE | (with_security ? WRITE_DAC : 0),
        FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_SEQUENTIAL_SCAN,
        nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return INVALID_HANDLE_VALUE;
}

std::uint64_t AsNumber(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// A write holds its temporary file open without letting anyone else delete it, and the system
// deletes it when that handle closes, however the program ends. So one that can be opened for
// deletion, and that was last written before this write began, was left by a crash of the
// whole system. Ours are hidden until they are put in place: a user's own file of such a name
// that is not hidden is not ours to delete.
void RemoveLeftovers(const std::wstring& folder, const FILETIME& started) {
  WIN32_FIND_DATAW entry;
  const HANDLE search = ::FindFirstFileExW((folder + L".tarnwick-*").c_str(), FindExInfoBasic,
                                           &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!IsTemporaryName(entry.cFileName) ||
        (entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) == 0 ||
        (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        AsNumber(entry.ftLastWriteTime) >= AsNumber(started)) {
      continue;
    }
    const OwnedHandle leftover(::CreateFileW((folder + entry.cFileName).c_str(),
                                             DELETE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                             OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!leftover.Valid()) continue;  // in use: a write still running
    FILE_BASIC_INFO basic;
    if (::GetFileInformationByHandleEx(leftover.Get(), FileBasicInfo, &basic, sizeof basic) &&
        (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        static_cast<std::uint64_t>(basic.LastWriteTime.QuadPart) < AsNumber(started)) {
      MarkForDeletion(leftover.Get(), true);
    }
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
}

// A symbolic link to an existing file is written through, as writing in place would.
std::wstring ResolveLink(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return path;
  }
  const OwnedHandle target(OpenToLookAt(path));
  if (!target.Valid()) return path;
  std::wstring resolved(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetFinalPathNameByHandleW(
        target.Get(), resolved.data(), static_cast<DWORD>(resolved.size()), FILE_NAME_NORMALIZED);
    if (length == 0) return path;
    if (length < resolved.size()) {
      resolved.resize(length);
      return resolved;
    }
    resolved.resize(length + 1);
  }
}

// The rename takes a whole path; a relative one is taken from the current folder now.
std::wstring FullPath(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return path;
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length + 1);
  }
}

bool RenameOnce(HANDLE file, const std::wstring& to, bool replace) {
  std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + to.size() * sizeof(wchar_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->FileNameLength = static_cast<DWORD>(to.size() * sizeof(wchar_t));
  std::copy(to.begin(), to.end(), rename->FileName);
  if (replace) {
    // Where the system offers it (Windows 10 from 1809), a file that others hold open, letting
    // it be deleted, is replaced as on Linux: they keep the old contents.
    constexpr DWORD kReplaceIfExists = 0x1, kPosixSemantics = 0x2;
    constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
    rename->Flags = kReplaceIfExists | kPosixSemantics;
    if (::SetFileInformationByHandle(file, kFileRenameInfoEx, rename,
                                     static_cast<DWORD>(buffer.size()))) {
      return true;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED &&
        error != ERROR_INVALID_FUNCTION) {
      return false;
    }
    rename->Flags = 0;
    rename->ReplaceIfExists = TRUE;
  }
  return ::SetFileInformationByHandle(file, FileRenameInfo, rename,
                                      static_cast<DWORD>(buffer.size())) != 0;
}

// Renames the file open as `file` to `to`; without `replace`, fails with ERROR_ALREADY_EXISTS
// when the name is taken.
bool RenameHandle(HANDLE file, const std::wstring& to, bool replace) {
  const auto give_up = std::chrono::steady_clock::now() + kRenameRetries;
  for (;;) {
    if (RenameOnce(file, to, replace)) return true;
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_EXISTS) ::SetLastError(ERROR_ALREADY_EXISTS);
    const bool busy = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
    if (!replace || !busy || std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(kRenamePause);
  }
}

// The security descriptor of the file open as `file`: owner, group and access list, the way a
// later SetFileSecurityW takes it.
std::vector<char> SecurityOf(HANDLE file) {
  constexpr SECURITY_INFORMATION kWhat =
      OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  DWORD size = 0;
  ::GetKernelObjectSecurity(file, kWhat, nullptr, 0, &size);
  if (size == 0) return {};
  std::vector<char> security(size);
  if (!::GetKernelObjectSecurity(file, kWhat, security.data(), size, &size)) return {};
  return security;
}

// Gives the file open as `file` the access list of `security`, whose owner may differ: only
// the system's privileged users may give a file away, and the list says who may write it.
bool ApplySecurity(HANDLE file, std::vector<char>& security) {
  const auto descriptor = reinterpret_cast<PSECURITY_DESCRIPTOR>(security.data());
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL list = nullptr;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  if (!::GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted) || !present ||
      !::GetSecurityDescriptorControl(descriptor, &control, &revision)) {
    return true;  // nothing to keep
  }
  // An access list that takes nothing from the folder stays so; one that does takes it from the
  // folder again, which is the same folder.
  const SECURITY_INFORMATION what =
      DACL_SECURITY_INFORMATION |
      ((control & SE_DACL_PROTECTED) != 0 ? PROTECTED_DACL_SECURITY_INFORMATION
                                          : UNPROTECTED_DACL_SECURITY_INFORMATION);
  return ::SetSecurityInfo(file, SE_FILE_OBJECT, what, nullptr, nullptr, list, nullptr) ==
         ERROR_SUCCESS;
}

// A volume without access lists (FAT32, exFAT) has no security descriptor worth carrying over,
// and may refuse to take one.
bool KeepsAccessLists(HANDLE file) {
  DWORD flags = 0;
  return ::GetVolumeInformationByHandleW(file, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
         (flags & FILE_PERSISTENT_ACLS) != 0;
}

bool SetAttributes(HANDLE file, DWORD attributes) {
  FILE_BASIC_INFO basic{};  // zero times: left as they are
  basic.FileAttributes = attributes;
  return ::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic) != 0;
}

}  // namespace

unsigned NewFileMode() {
  // Windows has no umask: a new file may be read and written, as std::filesystem reports it.
  return 0666u;
}

namespace steps {

namespace {

int LastError() { return static_cast<int>(::GetLastError()); }

FILETIME AsFileTime(std::int64_t time) {
  FILETIME file_time;
  file_time.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(time));
  file_time.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(time) >> 32);
  return file_time;
}

OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

// Before the rename: the attributes of the file it becomes, and no deletion on close.
int ReadyToPlace(Native& native) {
  if (!SetAttributes(native.file.Get(), FILE_ATTRIBUTE_ARCHIVE | native.kept_attributes)) {
    return LastError();
  }
  if (native.marked && !MarkForDeletion(native.file.Get(), false)) return LastError();
  native.marked = false;
  return 0;
}

bool CannotDo(DWORD error) {
  return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
         error == ERROR_INVALID_PARAMETER || error == ERROR_ACCESS_DENIED;
}

}  // namespace

NativePointer NewNative() { return NativePointer(new Native); }

std::string ResolveDestination(const std::string& path) {
  return Utf8FromUtf16(FullPath(ResolveLink(Utf16FromUtf8(path))));
}

std::int64_t Now() {
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  return static_cast<std::int64_t>(AsNumber(now));
}

int LookAtDestination(Native& native, const std::string& destination,
                      std::optional<FileSnapshot>& existing) {
  const QuietDriveErrors quiet;
  existing.reset();
  const std::wstring path = Utf16FromUtf8(destination);
  const OwnedHandle found(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                        nullptr));
  if (!found.Valid()) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return LastError();
    // A link to nowhere: replacing it would lose the link.
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return ERROR_FILE_NOT_FOUND;
    return 0;
  }
  FILE_BASIC_INFO basic;
  if (::GetFileType(found.Get()) != FILE_TYPE_DISK) return ERROR_INVALID_PARAMETER;
  if (!::GetFileInformationByHandleEx(found.Get(), FileBasicInfo, &basic, sizeof basic)) {
    return LastError();
  }
  if (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) return ERROR_ACCESS_DENIED;
  // The rename would get past a file's own write protection; honour it instead.
  if (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) return ERROR_ACCESS_DENIED;
  native.kept_attributes = basic.FileAttributes & kKeptAttributes;
  if (KeepsAccessLists(found.Get())) native.security = SecurityOf(found.Get());
  existing = SnapshotOfHandle(found.Get());
  return existing ? 0 : LastError();
}

void RemoveLeftovers(const std::string& folder, std::int64_t started) {
  const QuietDriveErrors quiet;
  ::tarnwick::RemoveLeftovers(Utf16FromUtf8(folder), AsFileTime(started));
}

bool KeepsEveryName(const std::string&) { return false; }

// No file on Windows is without a name; a named one marked to be deleted when its handle closes
// does what an unnamed file does on Linux.
int CreateUnnamed(Native&, const std::string&, bool) { return kNoUnnamedFile; }

int CreateNamed(Native& native, const std::string& folder, bool) {
  const QuietDriveErrors quiet;
  native.file.Reset(
      CreateTemporaryFile(Utf16FromUtf8(folder), !native.security.empty(), native.temp_path));
  if (!native.file.Valid()) {
    const DWORD error = ::GetLastError();
    native.temp_path.clear();
    return static_cast<int>(error == ERROR_FILE_EXISTS ? ERROR_ALREADY_EXISTS : error);
  }
  native.marked = MarkForDeletion(native.file.Get(), true);
  return 0;
}

bool IsOpen(const Native& native) { return native.file.Valid(); }

int GiveRightsOfReplaced(Native& native, const std::string&) {
  if (native.security.empty() || ApplySecurity(native.file.Get(), native.security)) return 0;
  return LastError();
}

int CreateInPlace(Native& native, const std::string& destination) {
  const QuietDriveErrors quiet;
  native.file.Reset(::CreateFileW(Utf16FromUtf8(destination).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_FLAG_SEQUENTIAL_SCAN,
                                  nullptr));
  return native.file.Valid() ? 0 : LastError();
}

int OpenInPlace(Native& native, const std::string& destination, const FileSnapshot& expected) {
  const QuietDriveErrors quiet;
  native.file.Reset(::CreateFileW(Utf16FromUtf8(destination).c_str(),
                                  GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!native.file.Valid()) return LastError();
  int error = 0;
  if (::GetFileType(native.file.Get()) != FILE_TYPE_DISK) {
    error = ERROR_INVALID_PARAMETER;
  } else if (const std::optional<FileSnapshot> opened = SnapshotOfHandle(native.file.Get());
             !opened) {
    error = LastError();
  } else if (!opened->SameFileAs(expected)) {
    error = kDestinationReplacedMeanwhile;
  }
  if (error != 0) native.file.Close();
  return error;
}

int Write(Native& native, const char* data, std::size_t size, std::size_t& stored) {
  DWORD written = 0;
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!::WriteFile(native.file.Get(), data, wanted, &written, nullptr)) return LastError();
  stored = written;
  return 0;
}

int ReadAt(Native& native, char* buffer, std::size_t size, std::uint64_t offset, std::size_t& got) {
  OVERLAPPED at = At(offset);
  DWORD read = 0;
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!::ReadFile(native.file.Get(), buffer, wanted, &read, &at)) {
    if (::GetLastError() != ERROR_HANDLE_EOF) return LastError();
    read = 0;
  }
  got = read;
  return 0;
}

int WriteAt(Native& native, const char* data, std::size_t size, std::uint64_t offset) {
  while (size > 0) {
    OVERLAPPED at = At(offset);
    DWORD written = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!::WriteFile(native.file.Get(), data, wanted, &written, &at)) return LastError();
    if (written == 0) return ERROR_DISK_FULL;
    data += written;
    size -= written;
    offset += written;
  }
  return 0;
}

// Windows offers no way to start writing part of a file without waiting for all of it: the
// final flush does all the waiting.
int WriteBehind(Native&, std::uint64_t, std::uint64_t) { return 0; }

int StoredSize(Native& native, std::uint64_t& size) {
  LARGE_INTEGER stored;
  if (!::GetFileSizeEx(native.file.Get(), &stored)) return LastError();
  size = static_cast<std::uint64_t>(stored.QuadPart);
  return 0;
}

int SetLength(Native& native, std::uint64_t size) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  return ::SetFileInformationByHandle(native.file.Get(), FileEndOfFileInfo, &end, sizeof end)
             ? 0
             : LastError();
}

int Flush(Native& native) {
  const QuietDriveErrors quiet;
  if (::FlushFileBuffers(native.file.Get())) return 0;
  const DWORD error = ::GetLastError();
  return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ? 0 : LastError();
}

int Snapshot(Native& native, FileSnapshot& snapshot) {
  const std::optional<FileSnapshot> now = SnapshotOfHandle(native.file.Get());
  if (!now) return LastError();
  snapshot = *now;
  return 0;
}

int PlaceNew(Native& native, const std::string& destination, bool&) {
  const QuietDriveErrors quiet;
  if (const int error = ReadyToPlace(native)) return error;
  if (!RenameHandle(native.file.Get(), Utf16FromUtf8(destination), false)) return LastError();
  native.temp_path.clear();
  return 0;
}

int PlaceOver(Native& native, const std::string&, const std::string& destination) {
  const QuietDriveErrors quiet;
  if (const int error = ReadyToPlace(native)) return error;
  if (!RenameHandle(native.file.Get(), Utf16FromUtf8(destination), true)) return LastError();
  native.temp_path.clear();
  return 0;
}

// A refused rename is tried again for a while (another program may hold the file for a
// moment); what refuses it for good would refuse a write in place too.
bool FolderRefusedRename(int) { return false; }

bool FolderRefusedNewFile(int error) { return error == ERROR_ACCESS_DENIED; }

// The file's own flush covers its new name in the volume's log (MOVEFILE_WRITE_THROUGH's part);
// the folder is flushed too where the system lets a program open it for that.
int FlushPlacement(Native& native, const std::string& folder) {
  const QuietDriveErrors quiet;
  if (const int error = Flush(native)) return error;
  const OwnedHandle entries(
      ::CreateFileW(Utf16FromUtf8(folder).c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!entries.Valid() || ::FlushFileBuffers(entries.Get())) return 0;
  return CannotDo(::GetLastError()) ? 0 : LastError();
}

int Close(Native& native) { return native.file.Close() ? 0 : LastError(); }

int RemoveName(const std::string& path) {
  return ::DeleteFileW(Utf16FromUtf8(path).c_str()) ? 0 : LastError();
}

void Discard(Native& native) {
  if (native.file.Valid() && !native.temp_path.empty()) {
    native.marked = MarkForDeletion(native.file.Get(), true) || native.marked;
  }
  native.file.Close();
  // Where the file system would not mark it, it goes by name.
  if (!native.temp_path.empty() && !native.marked) ::DeleteFileW(native.temp_path.c_str());
  native.temp_path.clear();
  native.marked = false;
}

bool IsNameTaken(int error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }
int NameTakenError() { return ERROR_ALREADY_EXISTS; }
int BadHandleError() { return ERROR_INVALID_HANDLE; }
int DiskFullError() { return ERROR_DISK_FULL; }
int NotPermittedError() { return ERROR_ACCESS_DENIED; }
int ShortReadError() { return ERROR_HANDLE_EOF; }

}  // namespace steps

}  // namespace tarnwick
