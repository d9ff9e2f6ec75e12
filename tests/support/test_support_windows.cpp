/*
 * Provides the same helpers with Windows calls, and plain failures where Windows has no
 * counterpart, so that callers see a false flag or result. The longest part makes a folder refuse
 * new files: SecurityOf saves its access list, DenyNewFiles puts a denying entry before a copy of
 * the old ones, and the constructor then tries to create a file to learn whether the denial is
 * enforced. The destructor writes the saved list back.
 */
#include <windows.h>

#include <random>

#include "platform/user_config.h"
#include "platform/utf16_windows.h"
#include "support/test_support.h"

namespace tarnwick::testing {

const int kNameTakenError = ERROR_ALREADY_EXISTS;

std::string Native(std::string_view slash_path) {
  std::string path(slash_path);
  // Done while the leading "/" can still be recognised; a path without one stays relative and gets
  // no drive.
  if (path.starts_with('/')) path.insert(0, "C:");
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

bool MarkHidden(const std::string& path) {
  return ::SetFileAttributesW(NativePath(path).c_str(), FILE_ATTRIBUTE_HIDDEN) != 0;
}

bool SetOurTemporaryMark(const std::string& path, bool marked) {
  const std::wstring name = Utf16FromUtf8(path);
  // This call replaces the settable attributes as a whole, so FILE_ATTRIBUTE_NORMAL clears the
  // hidden one along with the others.
  if (!::SetFileAttributesW(name.c_str(), marked ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL)) {
    return false;
  }
  // Wine shows every file whose name starts with a dot as hidden.
  return ((::GetFileAttributesW(name.c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0) == marked;
}

void ChangeAttributesOnly(const std::string& path) {
  // The XOR flips the hidden bit and keeps the rest, so a second call undoes the first.
  const std::wstring name = Utf16FromUtf8(path);
  ::SetFileAttributesW(name.c_str(), ::GetFileAttributesW(name.c_str()) ^ FILE_ATTRIBUTE_HIDDEN);
}

TempFolder::TempFolder() {
  // No mkdtemp here: try random names until one is new.
  std::random_device seed;
  std::mt19937_64 random(seed());
  const fs::path base = fs::temp_directory_path();
  for (;;) {
    const fs::path candidate = base / ("tarnwick-test-" + std::to_string(random() % 1000000000));
    // Creating the folder is itself the test for a free name: checking first would let another
    // process take the name in between.
    if (::CreateDirectoryW(candidate.c_str(), nullptr)) {
      path_ = candidate;
      return;
    }
    const DWORD error = ::GetLastError();
    // Only a taken name is worth another try; any other error would come back each time and loop
    // forever.
    if (error != ERROR_ALREADY_EXISTS) {
      throw fs::filesystem_error("cannot make a temporary folder", candidate,
                                 std::error_code(static_cast<int>(error), std::system_category()));
    }
  }
}

// mounted_ stays false, which tells callers to skip; the folder is still made, as on Linux.
TmpfsMount::TmpfsMount(const fs::path& where, const std::string&) : where_(where) {
  fs::create_directories(where_);
}

TmpfsMount::~TmpfsMount() = default;

bool TmpfsMount::MakeReadOnly() { return false; }

namespace {

constexpr SECURITY_INFORMATION kAccessList = DACL_SECURITY_INFORMATION;

std::string SecurityOf(const std::wstring& path) {
  // The first call has no buffer and serves only to learn the size; the second fills the text. An
  // empty result means failure, which the constructor tests for.
  DWORD size = 0;
  ::GetFileSecurityW(path.c_str(), kAccessList, nullptr, 0, &size);
  std::string security(size, '\0');
  if (size == 0 || !::GetFileSecurityW(path.c_str(), kAccessList, security.data(), size, &size)) {
    return {};
  }
  return security;
}

// The access list of `security` with, in front, one entry denying everybody the addition of
// files and folders: it is not passed on to what the folder holds.
bool DenyNewFiles(const std::wstring& path, std::string security) {
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  // Will point into `security`, so that copy must live until the entries have been added to the
  // new list.
  PACL old_list = nullptr;
  if (!::GetSecurityDescriptorDacl(security.data(), &present, &old_list, &defaulted)) return false;
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID everybody = nullptr;
  if (!::AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everybody)) {
    return false;
  }
  std::string list_buffer(65536, '\0');
  const auto list = reinterpret_cast<PACL>(list_buffer.data());
  // From here each step runs only if those before it succeeded, and `built` carries the outcome
  // past the FreeSid. Windows checks entries in order, so the denial has to be added first: an
  // earlier entry granting the same right would win.
  bool built =
      ::InitializeAcl(list, static_cast<DWORD>(list_buffer.size()), ACL_REVISION) &&
      ::AddAccessDeniedAce(list, ACL_REVISION, FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY, everybody);
  ::FreeSid(everybody);
  if (present && old_list != nullptr) {
    for (DWORD i = 0; built && i < old_list->AceCount; ++i) {
      void* entry = nullptr;
      // MAXDWORD appends at the end, which keeps the old entries in their order behind the denial.
      // AceSize is the entry's full length, which varies with the account it names.
      built =
          ::GetAce(old_list, i, &entry) && ::AddAce(list, ACL_REVISION, MAXDWORD, entry,
                                                    reinterpret_cast<ACE_HEADER*>(entry)->AceSize);
    }
  } else {
    // No list at all lets everybody do everything: so does the new one, but adding files.
    SID_IDENTIFIER_AUTHORITY again = SECURITY_WORLD_SID_AUTHORITY;
    // Stays null if an earlier step failed, so that only an identifier really allocated is freed.
    PSID all = nullptr;
    built = built &&
            ::AllocateAndInitializeSid(&again, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &all) &&
            ::AddAccessAllowedAce(list, ACL_REVISION, FILE_ALL_ACCESS, all);
    if (all != nullptr) ::FreeSid(all);
  }
  SECURITY_DESCRIPTOR descriptor;
  // The descriptor only points to the list, so list_buffer must still exist when SetFileSecurityW
  // reads it.
  return built && ::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
         ::SetSecurityDescriptorDacl(&descriptor, TRUE, list, FALSE) &&
         ::SetFileSecurityW(path.c_str(), kAccessList, &descriptor);
}

}  // namespace

FolderTakingNoNewFiles::FolderTakingNoNewFiles(const std::string& folder) : folder_(folder) {
  const std::wstring path = Utf16FromUtf8(folder);
  saved_ = SecurityOf(path);
  if (saved_.empty() || !DenyNewFiles(path, saved_)) {
    reason_ = "cannot change the folder's access list: " + SystemErrorText(::GetLastError());
    return;
  }
  made_ = true;
  // CREATE_NEW needs the very right just denied. If the file is created after all, closing the
  // handle deletes it again.
  const HANDLE probe = ::CreateFileW((path + L"\\probe").c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  // The denial had no effect, so the old list is put back at once; with made_ false the destructor
  // does not do it a second time.
  if (probe != INVALID_HANDLE_VALUE) {
    ::CloseHandle(probe);
    reason_ = "this system keeps access lists without enforcing them (Wine)";
    made_ = false;
    ::SetFileSecurityW(path.c_str(), kAccessList, saved_.data());
  }
}

FolderTakingNoNewFiles::~FolderTakingNoNewFiles() {
  if (made_) ::SetFileSecurityW(Utf16FromUtf8(folder_).c_str(), kAccessList, saved_.data());
}

ScopedVariable::ScopedVariable(const char* name, const std::string& value) : name_(name) {
  // Read before the variable is changed; the destructor passes a null value when there was none,
  // which deletes the variable.
  old_ = EnvironmentVariable(name);
  ::SetEnvironmentVariableW(Utf16FromUtf8(name).c_str(), Utf16FromUtf8(value).c_str());
}

ScopedVariable::~ScopedVariable() {
  ::SetEnvironmentVariableW(Utf16FromUtf8(name_).c_str(),
                            old_ ? Utf16FromUtf8(*old_).c_str() : nullptr);
}

HeldLikeARunningWrite::HeldLikeARunningWrite(const std::string& path) {
  // Sharing only reading means that, while this handle is open, others can read the file, but
  // opening it to write or delete fails.
  const HANDLE file = ::CreateFileW(Utf16FromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  held_ = file != INVALID_HANDLE_VALUE;
  if (held_) handle_ = reinterpret_cast<std::intptr_t>(file);
}

HeldLikeARunningWrite::~HeldLikeARunningWrite() {
  if (held_) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

namespace posix {

bool SetOwner(const std::string&, unsigned, unsigned) { return false; }
std::optional<std::pair<unsigned, unsigned>> OwnerOf(const std::string&) { return std::nullopt; }
bool MakePipe(const std::string&) { return false; }
bool SetAttribute(const std::string&, const char*, const std::string&) { return false; }
std::optional<std::string> AttributeOf(const std::string&, const char*) { return std::nullopt; }
std::string LastError() { return "Linux only"; }
bool RunningAsRoot() { return false; }
// The same 77 that the Linux version gives when it cannot become the user; `body` is not run.
int RunAs(unsigned, const std::function<int()>&) { return 77; }

}  // namespace posix

// made_ keeps its initial false, so a test can skip and give this reason.
AppendOnlyFolder::AppendOnlyFolder(const std::string&) {
  reason_ = "Windows has no append-only folders";
}

AppendOnlyFolder::~AppendOnlyFolder() = default;

}  // namespace tarnwick::testing
