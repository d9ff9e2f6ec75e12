// What the copy does where Windows differs from Linux: files other programs hold open with their
// own sharing, the read-only and hidden attributes, access lists, and sizes past 2 GiB.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>

#include "copy/copy_test_fixture.h"
#include "platform/utf16_windows.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::CopyCommandTest;
using testing::kCopy;
using testing::kMove;
using testing::ReadFile;
using testing::WriteFile;

// A file as another program holds it open, until this goes.
class HeldOpen {
 public:
  HeldOpen(const std::string& path, DWORD access, DWORD sharing)
      : handle_(::CreateFileW(Utf16FromUtf8(path).c_str(), access, sharing, nullptr, OPEN_EXISTING,
                              0, nullptr)) {}
  ~HeldOpen() { Close(); }
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }
  void Close() {
    if (Held()) ::CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

struct HoldCase {
  const char* what;
  DWORD access;
  DWORD sharing;
  bool copied;
  bool deleted_by_a_move;
};

// The copy reads as other programs allow; a move deletes only a file nobody may be writing to
// and whose holders allow its deletion.
TEST_F(CopyCommandTest, SourceOpenInAnotherProgram) {
  const HoldCase cases[] = {
      {"read, sharing reading only", GENERIC_READ, FILE_SHARE_READ, true, false},
      {"written, sharing reading and writing", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
       true, false},
      {"written, sharing everything", GENERIC_WRITE, kShareAll, true, false},
      {"read, sharing everything", GENERIC_READ, kShareAll, true, true},
      {"read, sharing nothing", GENERIC_READ, 0, false, false},
  };
  for (const HoldCase& c : cases) {
    for (OptionState auto_delete : {kCopy, kMove}) {
      SCOPED_TRACE(std::string(c.what) + ", " +
                   std::string(CaptionOf(auto_delete, caption::kAutoDelete)));
      boxes.shown.clear();
      state_.SetAutoExecute(OptionState::kAsBuilt);
      state_.SetCopyDone(false);
      state_.SetCopyEnabled(true);
      fs::remove(Out("report.txt"));
      WriteFile(source_, "held elsewhere");
      state_.SetAutoDelete(auto_delete);
      HeldOpen other(source_, c.access, c.sharing);
      ASSERT_TRUE(other.Held());

      Button1Click(state_, services);
      other.Close();

      if (!c.copied) {
        ExpectWarning(source_ + " could not be copied.");
        EXPECT_TRUE(FilesIn(out_).empty());
        EXPECT_TRUE(fs::exists(source_));
        continue;
      }
      EXPECT_EQ(ReadFile(Out("report.txt")), "held elsewhere");
      EXPECT_EQ(AutoExecuteCaption(state_), "DONE");
      const bool deleted = (state_.AutoDelete() == OptionState::kOn) && c.deleted_by_a_move;
      EXPECT_EQ(fs::exists(source_), !deleted);
      if ((state_.AutoDelete() == OptionState::kOn) && !deleted) {
        ExpectWarning(source_ + " could not be deleted.");
      } else {
        EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().front();
      }
    }
  }
}

// Windows renames over a file that is open only where it offers renames as on Linux (Windows 10
// from 1809; not Wine): either the other program keeps the old contents and the copy is done,
// or the copy fails and the earlier copy stays. Never a half-written file, nor a leftover.
TEST_F(CopyCommandTest, DestinationOpenInAnotherProgram) {
  const HoldCase cases[] = {
      {"read, sharing everything", GENERIC_READ, kShareAll, true, false},
      {"read, sharing reading only", GENERIC_READ, FILE_SHARE_READ, false, false},
  };
  for (const HoldCase& c : cases) {
    for (OptionState auto_delete : {kCopy, kMove}) {
      SCOPED_TRACE(std::string(c.what) + ", " +
                   std::string(CaptionOf(auto_delete, caption::kAutoDelete)));
      boxes.shown.clear();
      state_.SetAutoExecute(OptionState::kAsBuilt);
      state_.SetCopyDone(false);
      state_.SetCopyEnabled(true);
      WriteFile(source_, "the new copy");
      WriteFile(Out("report.txt"), "earlier");
      state_.SetAutoDelete(auto_delete);
      HeldOpen other(Out("report.txt"), c.access, c.sharing);
      ASSERT_TRUE(other.Held());

      Button1Click(state_, services);
      other.Close();

      EXPECT_EQ(FilesIn(out_), std::vector<std::string>{"report.txt"});
      if (boxes.shown.empty()) {
        EXPECT_TRUE(c.copied) << "replaced a file whose holder forbids it";
        EXPECT_EQ(ReadFile(Out("report.txt")), "the new copy");
        EXPECT_EQ(fs::exists(source_), !(state_.AutoDelete() == OptionState::kOn));
      } else {
        ExpectWarning(source_ + " could not be copied.");
        EXPECT_EQ(ReadFile(Out("report.txt")), "earlier");
        EXPECT_TRUE(fs::exists(source_));
        EXPECT_EQ(AutoExecuteCaption(state_), "Auto Execute");
      }
    }
  }
}

DWORD AttributesOf(const std::string& path) {
  return ::GetFileAttributesW(Utf16FromUtf8(path).c_str());
}

bool SetAttributes(const std::string& path, DWORD attributes) {
  return ::SetFileAttributesW(Utf16FromUtf8(path).c_str(), attributes) != 0;
}

// Writing in place would be refused; so is the rename that would get past it.
TEST_F(CopyCommandTest, ReadOnlyDestinationIsAWarning) {
  for (OptionState auto_delete : {kCopy, kMove}) {
    SCOPED_TRACE(std::string(CaptionOf(auto_delete, caption::kAutoDelete)));
    boxes.shown.clear();
    WriteFile(Out("report.txt"), "protected");
    ASSERT_TRUE(SetAttributes(Out("report.txt"), FILE_ATTRIBUTE_READONLY));
    state_.SetAutoDelete(auto_delete);

    Button1Click(state_, services);

    ExpectWarning(source_ + " could not be copied.");
    EXPECT_EQ(ReadFile(Out("report.txt")), "protected");
    EXPECT_NE(AttributesOf(Out("report.txt")) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(FilesIn(out_), std::vector<std::string>{"report.txt"});
    EXPECT_TRUE(fs::exists(source_));
    EXPECT_EQ(AutoExecuteCaption(state_), "Auto Execute");
    ASSERT_TRUE(SetAttributes(Out("report.txt"), FILE_ATTRIBUTE_NORMAL));
  }
}

// Read-only on the source does not stop a copy; a move then cannot delete it, as the system
// deletes no read-only file.
TEST_F(CopyCommandTest, ReadOnlySourceIsCopiedButNotDeleted) {
  ASSERT_TRUE(SetAttributes(source_, FILE_ATTRIBUTE_READONLY));
  state_.SetAutoDelete(kMove);
  Button1Click(state_, services);
  ExpectWarning(source_ + " could not be deleted.");
  EXPECT_EQ(ReadFile(Out("report.txt")), "twelve bytes");
  EXPECT_TRUE(fs::exists(source_));
  // The copy is a new file: normal attributes.
  EXPECT_EQ(AttributesOf(Out("report.txt")) & FILE_ATTRIBUTE_READONLY, 0u);
  ASSERT_TRUE(SetAttributes(source_, FILE_ATTRIBUTE_NORMAL));
}

// Only the access list part of a security descriptor, as bytes to compare.
std::string AccessListOf(const std::string& path) {
  DWORD size = 0;
  const std::wstring name = Utf16FromUtf8(path);
  ::GetFileSecurityW(name.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
  std::string security(size, '\0');
  if (size == 0 ||
      !::GetFileSecurityW(name.c_str(), DACL_SECURITY_INFORMATION, security.data(), size, &size)) {
    return {};
  }
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL list = nullptr;
  if (!::GetSecurityDescriptorDacl(security.data(), &present, &list, &defaulted) || !present ||
      list == nullptr) {
    return {};
  }
  return std::string(reinterpret_cast<const char*>(list), list->AclSize);
}

// Readable by everybody, changeable only by the administrators: a list the folder would not
// give a new file.
bool ProtectWithOwnList(const std::string& path) {
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID everybody = nullptr;
  PSID administrators = nullptr;
  char list_buffer[1024];
  const auto list = reinterpret_cast<PACL>(list_buffer);
  SECURITY_DESCRIPTOR descriptor;
  const bool set =
      ::AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everybody) &&
      ::AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0,
                                 0, 0, 0, 0, &administrators) &&
      ::InitializeAcl(list, sizeof list_buffer, ACL_REVISION) &&
      ::AddAccessAllowedAce(list, ACL_REVISION, FILE_GENERIC_READ, everybody) &&
      ::AddAccessAllowedAce(list, ACL_REVISION, FILE_ALL_ACCESS, administrators) &&
      ::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
      ::SetSecurityDescriptorDacl(&descriptor, TRUE, list, FALSE) &&
      ::SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED) &&
      ::SetFileSecurityW(Utf16FromUtf8(path).c_str(), DACL_SECURITY_INFORMATION, &descriptor);
  if (everybody != nullptr) ::FreeSid(everybody);
  if (administrators != nullptr) ::FreeSid(administrators);
  return set;
}

// A replaced file is a new file, given what an overwrite in place would have kept: who may read
// and write it, and whether it is hidden. A new copy gets what any new file gets.
TEST_F(CopyCommandTest, ReplacedFileKeepsItsAccessList) {
  WriteFile(Out("plain.txt"), "made as any program makes a file");
  WriteFile(Out("report.txt"), "earlier");
  const std::string plain_list = AccessListOf(Out("plain.txt"));
  if (!ProtectWithOwnList(Out("report.txt")) || AccessListOf(Out("report.txt")) == plain_list) {
    GTEST_SKIP() << "this file system keeps no access lists (Wine keeps permission bits only)";
  }
  const std::string own_list = AccessListOf(Out("report.txt"));

  EXPECT_TRUE(CopySourceToTarget(state_, services, source_, Out("report.txt")));
  EXPECT_TRUE(CopySourceToTarget(state_, services, source_, Out("new.txt")));

  EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().front();
  EXPECT_EQ(ReadFile(Out("report.txt")), "twelve bytes");
  EXPECT_EQ(AccessListOf(Out("report.txt")), own_list);
  EXPECT_EQ(AccessListOf(Out("new.txt")), plain_list);
}

TEST_F(CopyCommandTest, ReplacedFileKeepsItsHiddenAndSystemAttributes) {
  const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  WriteFile(Out("report.txt"), "earlier");
  ASSERT_TRUE(SetAttributes(Out("report.txt"), kept));

  EXPECT_TRUE(CopySourceToTarget(state_, services, source_, Out("report.txt")));
  EXPECT_TRUE(CopySourceToTarget(state_, services, source_, Out("new.txt")));

  EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().front();
  EXPECT_EQ(ReadFile(Out("report.txt")), "twelve bytes");
  EXPECT_EQ(AttributesOf(Out("report.txt")) & kept, kept);
  // New contents: to be backed up again.
  EXPECT_NE(AttributesOf(Out("report.txt")) & FILE_ATTRIBUTE_ARCHIVE, 0u);
  EXPECT_EQ(AttributesOf(Out("new.txt")) & kept, 0u);
  ASSERT_TRUE(SetAttributes(Out("report.txt"), FILE_ATTRIBUTE_NORMAL));
}

// A move of a file past 2 GiB, whose size 32 bits cannot hold. The source is sparse; the copy
// is not, so this needs 3 GiB of free room, and some seconds.
TEST_F(CopyCommandTest, MoveOfAFilePastTwoGibibytes) {
  constexpr std::uint64_t kSize = 3ull << 30;
  const fs::space_info space = fs::space(out_);
  if (space.available < kSize + (1ull << 30)) GTEST_SKIP() << "needs 4 GiB of free disk space";
  { std::ofstream(NativePath(source_), std::ios::binary) << "start"; }
  fs::resize_file(NativePath(source_), kSize - 3);
  std::ofstream(NativePath(source_), std::ios::app | std::ios::binary) << "end";
  state_.SetAutoDelete(kMove);

  Button1Click(state_, services);

  EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().front();
  EXPECT_FALSE(fs::exists(source_));
  ASSERT_EQ(fs::file_size(Out("report.txt")), kSize);
  std::ifstream copy(NativePath(Out("report.txt")), std::ios::binary);
  char start[5];
  char end[3];
  copy.read(start, 5);
  copy.seekg(static_cast<std::streamoff>(kSize - 3));
  copy.read(end, 3);
  EXPECT_EQ(std::string(start, 5), "start");
  EXPECT_EQ(std::string(end, 3), "end");
  copy.close();
  fs::remove(Out("report.txt"));
}

}  // namespace
}  // namespace tarnwick
