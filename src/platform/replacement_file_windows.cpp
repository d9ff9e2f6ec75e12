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
#include "platform/replacement_file.h"
#include "platform/utf16_windows.h"

namespace tarnwick {

struct ReplacementFile::Native {
  OwnedHandle file;
  std::wstring destination;
  std::wstring temp_path;  // while the temporary file has a name of ours
  bool marked = false;     // to be deleted when the handle closes
  DWORD kept_attributes = 0;
  // The replaced file's security descriptor, and whether it was read.
  std::vector<char> security;
  std::optional<FileSnapshot> existing;  // the file to replace, as Open found it
  std::uint64_t written = 0;             // bytes written from the start
};

namespace {

constexpr std::size_t kRandomLength = 6;
// Attributes a replaced file keeps; anything else is what a new file gets.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
// A file another program (a virus scanner, an indexer, a reader of the settings) holds open for
// a moment cannot be replaced meanwhile: the rename is tried again for this long.
constexpr std::chrono::milliseconds kRenameRetries{1000};
constexpr std::chrono::milliseconds kRenamePause{50};

std::wstring FolderOrCurrent(const std::wstring& path) {
  const std::size_t end = path.find_last_of(L"\\/:");
  return end == std::wstring::npos ? std::wstring(L".\\") : path.substr(0, end + 1);
}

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

// The file at `path` now, when there is one; an error other than "no such file" as itself.
std::optional<FileSnapshot> FileAt(const std::wstring& path, DWORD& error) {
  const OwnedHandle file(OpenToLookAt(path));
  error = file.Valid() ? ERROR_SUCCESS : ::GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) error = ERROR_SUCCESS;
  return file.Valid() ? SnapshotOfHandle(file.Get()) : std::nullopt;
}

// What is at the destination before the write: whether a file is there to replace, and what
// of it the new file is to keep; or the error a write in place would meet too.
DWORD LookAtDestination(ReplacementFile::Native& native, bool& exists) {
  exists = false;
  const OwnedHandle existing(
      ::CreateFileW(native.destination.c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!existing.Valid()) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return error;
    // A link to nowhere: replacing it would lose the link.
    if (::GetFileAttributesW(native.destination.c_str()) != INVALID_FILE_ATTRIBUTES) {
      return ERROR_FILE_NOT_FOUND;
    }
    return ERROR_SUCCESS;
  }
  FILE_BASIC_INFO basic;
  if (::GetFileType(existing.Get()) != FILE_TYPE_DISK) return ERROR_INVALID_PARAMETER;
  if (!::GetFileInformationByHandleEx(existing.Get(), FileBasicInfo, &basic, sizeof basic)) {
    return ::GetLastError();
  }
  if (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) return ERROR_ACCESS_DENIED;
  // The rename would get past a file's own write protection; honour it instead.
  if (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) return ERROR_ACCESS_DENIED;
  native.kept_attributes = basic.FileAttributes & kKeptAttributes;
  if (KeepsAccessLists(existing.Get())) native.security = SecurityOf(existing.Get());
  native.existing = SnapshotOfHandle(existing.Get());
  if (!native.existing) return ::GetLastError();
  exists = true;
  return ERROR_SUCCESS;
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

ReplacementFile::ReplacementFile(std::string destination, TemporaryFile temporary,
                                 ExistingFile existing)
    : destination_(std::move(destination)),
      temporary_(temporary),
      existing_(existing),
      native_(std::make_unique<Native>()) {
  native_->destination = FullPath(ResolveLink(Utf16FromUtf8(destination_)));
}

ReplacementFile::~ReplacementFile() { Discard(); }

bool ReplacementFile::Fail(int error) {
  if (error_ == 0) error_ = error;
  Discard();
  return false;
}

void ReplacementFile::Discard() {
  Native& native = *native_;
  if (native.file.Valid() && !native.temp_path.empty()) {
    native.marked = MarkForDeletion(native.file.Get(), true) || native.marked;
  }
  native.file.Close();
  // Where the file system would not mark it, it goes by name.
  if (!native.temp_path.empty() && !native.marked) ::DeleteFileW(native.temp_path.c_str());
  native.temp_path.clear();
  native.marked = false;
}

bool ReplacementFile::Open() {
  const QuietDriveErrors quiet;
  Native& native = *native_;
  FILETIME started;
  ::GetSystemTimeAsFileTime(&started);

  bool exists = false;
  if (const DWORD error = LookAtDestination(native, exists); error != ERROR_SUCCESS) {
    return Fail(static_cast<int>(error));
  }
  if (exists && existing_ == ExistingFile::kKeep) return Fail(ERROR_ALREADY_EXISTS);
  replaces_existing_ = exists;

  const std::wstring folder = FolderOrCurrent(native.destination);
  RemoveLeftovers(folder, started);

  native.file.Reset(CreateTemporaryFile(folder, !native.security.empty(), native.temp_path));
  if (!native.file.Valid()) {
    const DWORD error = ::GetLastError();
    native.temp_path.clear();
    folder_refused_ = error == ERROR_ACCESS_DENIED;
    return Fail(static_cast<int>(error == ERROR_FILE_EXISTS ? ERROR_ALREADY_EXISTS : error));
  }
  native.marked = MarkForDeletion(native.file.Get(), true);

  if (replaces_existing_ && !native.security.empty() &&
      !ApplySecurity(native.file.Get(), native.security)) {
    return Fail(static_cast<int>(::GetLastError()));
  }
  return true;
}

bool ReplacementFile::NameTaken() const {
  return error_ == ERROR_ALREADY_EXISTS || error_ == ERROR_FILE_EXISTS;
}

bool ReplacementFile::MayWriteInPlaceInstead() const {
  return folder_refused_ && replaces_existing_ && !in_place_;
}

bool ReplacementFile::OpenInPlace() {
  if (!MayWriteInPlaceInstead()) return Fail(error_ != 0 ? error_ : ERROR_INVALID_PARAMETER);
  const QuietDriveErrors quiet;
  Native& native = *native_;
  // Not emptied: its old bytes go only as the new ones come.
  native.file.Reset(::CreateFileW(native.destination.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!native.file.Valid()) return Fail(static_cast<int>(::GetLastError()));
  if (::GetFileType(native.file.Get()) != FILE_TYPE_DISK) return Fail(ERROR_INVALID_PARAMETER);
  const std::optional<FileSnapshot> opened = SnapshotOfHandle(native.file.Get());
  if (!opened || !native.existing || !opened->SameFileAs(*native.existing)) {
    return Fail(kDestinationReplacedMeanwhile);
  }
  native.written = 0;
  in_place_ = true;
  error_ = 0;
  return true;
}

std::int64_t ReplacementFile::Write(const char* data, std::size_t size) {
  DWORD written = 0;
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!::WriteFile(native_->file.Get(), data, wanted, &written, nullptr)) {
    error_ = error_ != 0 ? error_ : static_cast<int>(::GetLastError());
    return -1;
  }
  native_->written += written;
  return written;
}

bool ReplacementFile::WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const std::int64_t written = Write(data, size);
    if (written <= 0) return Fail(written == 0 ? ERROR_DISK_FULL : error_);
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Windows offers no way to start writing part of a file without waiting for all of it: the
// final flush does all the waiting.
void ReplacementFile::WriteBehind(std::uint64_t, std::uint64_t) {}

std::optional<std::uint64_t> ReplacementFile::WrittenSize() const {
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(native_->file.Get(), &size)) return std::nullopt;
  const auto stored = static_cast<std::uint64_t>(size.QuadPart);
  // Written over in place, the old file's tail is still there until the commit cuts it.
  return in_place_ ? std::min(stored, native_->written) : stored;
}

bool ReplacementFile::Commit(bool flush) {
  const QuietDriveErrors quiet;
  Native& native = *native_;
  if (!native.file.Valid()) return Fail(ERROR_INVALID_HANDLE);
  if (in_place_) return CommitInPlace(flush);
  if (flush && !::FlushFileBuffers(native.file.Get())) {
    return Fail(static_cast<int>(::GetLastError()));
  }
  bool replace = replaces_existing_;
  if (replace) {
    DWORD error = ERROR_SUCCESS;
    const std::optional<FileSnapshot> now = FileAt(native.destination, error);
    if (error != ERROR_SUCCESS) return Fail(static_cast<int>(error));
    // Gone meanwhile: nothing to lose there, but no file that takes the name is replaced.
    replace = now.has_value();
    if (now && !now->SameFileAs(*native.existing)) return Fail(kDestinationReplacedMeanwhile);
  }

  const DWORD attributes =
      FILE_ATTRIBUTE_ARCHIVE | (replaces_existing_ ? native.kept_attributes : 0);
  if (!SetAttributes(native.file.Get(), attributes))
    return Fail(static_cast<int>(::GetLastError()));
  if (native.marked && !MarkForDeletion(native.file.Get(), false)) {
    return Fail(static_cast<int>(::GetLastError()));
  }
  native.marked = false;
  // A destination that was not there at the start is never replaced.
  if (!RenameHandle(native.file.Get(), native.destination, replace)) {
    return Fail(static_cast<int>(::GetLastError()));
  }
  native.temp_path.clear();
  // The rename reaches the disk too before a move may delete its source.
  if (flush && !::FlushFileBuffers(native.file.Get())) {
    return Fail(static_cast<int>(::GetLastError()));
  }
  return Close(flush, !replace);
}

bool ReplacementFile::CommitInPlace(bool flush) {
  Native& native = *native_;
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(native.written);
  if (!::SetFileInformationByHandle(native.file.Get(), FileEndOfFileInfo, &end, sizeof end) ||
      (flush && !::FlushFileBuffers(native.file.Get()))) {
    return Fail(static_cast<int>(::GetLastError()));
  }
  return Close(flush, false);
}

// Flushing is done by then: the handle's flush covers the rename too. A name given is kept:
// the file is complete, and closing it can only fail to tell.
bool ReplacementFile::Close(bool, bool) {
  Native& native = *native_;
  std::optional<FileSnapshot> placed = SnapshotOfHandle(native.file.Get());
  if (!placed) return Fail(static_cast<int>(::GetLastError()));
  if (!native.file.Close()) return Fail(static_cast<int>(::GetLastError()));
  committed_ = std::move(placed);
  return true;
}

}  // namespace tarnwick
