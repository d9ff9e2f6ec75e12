// Real folders, a scripted desktop and a fixed clock for the logic's tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "commands/services.h"
#include "platform/native_path.h"
#include "platform/path_text.h"

namespace tarnwick::testing {

namespace fs = std::filesystem;

#ifdef _WIN32
inline constexpr bool kPosix = false;
#else
inline constexpr bool kPosix = true;
#endif

// A path written with "/" as this system writes it: on Windows each "/" becomes "\" and a
// leading one the root of drive C:, so "/backup/a.txt" is "C:\backup\a.txt" there.
std::string Native(std::string_view slash_path);

// Every "/" as this system's separator, and nothing else changed.
inline std::string NativeSeparators(std::string_view slash_path) {
  std::string path(slash_path);
  for (char& c : path) {
    if (c == '/') c = kPreferredSeparator;
  }
  return path;
}

// A path inside `folder`, the rest written with "/" between names.
inline std::string Inside(const std::string& folder, std::string_view slash_path) {
  return WithTrailingSeparator(folder) + NativeSeparators(slash_path);
}

// Linux writes a copy in progress to a file without a name. Windows has no such files: there
// it has a hidden name, and is marked to be deleted should the program die.
inline constexpr bool kUnnamedTemporaryFiles = kPosix;

// The system's error code for a name that is taken (EEXIST, ERROR_ALREADY_EXISTS).
extern const int kNameTakenError;

// A new empty folder in the system's temporary folder, removed with all it holds at the end.
class TempFolder {
 public:
  TempFolder();
  // Windows cannot remove the current folder of a process, so a test that left the process in
  // here is moved out first.
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& Path() const { return path_; }
  // A path inside, written with "/" between names.
  std::string operator/(const std::string& name) const {
    return WithTrailingSeparator(PathText(path_)) + Native(name);
  }

 private:
  fs::path path_;
};

// Gives a file or folder the Windows "hidden" attribute; false where there is none.
bool MarkHidden(const std::string& path);

// Gives a file the mark this program's own temporary files carry (an extended attribute on
// Linux, the hidden attribute on Windows), as a killed write leaves one, or takes it away. False
// where the file system cannot make the file so: there a temporary file's name alone counts.
bool SetOurTemporaryMark(const std::string& path, bool marked);

// Changes what a file says about itself but not its contents: its permission bits on Linux,
// its hidden attribute on Windows.
void ChangeAttributesOnly(const std::string& path);

// The names in a folder, sorted.
std::vector<std::string> NamesIn(const std::string& folder);

inline void WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream(NativePath(path), std::ios::binary) << contents;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream file(NativePath(path), std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return std::move(contents).str();
}

// A text of ASCII and Latin-1 letters (é, ü, ß: U+00A0 to U+00FF), given in UTF-8, as
// Windows-1252 stores it: one byte each, the code point's own. Worked out here rather than by the
// program's conversion, which the tests check.
inline std::string Windows1252(std::string_view utf8) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      bytes += static_cast<char>(lead);
    } else if ((lead == 0xC2 || lead == 0xC3) && i + 1 < utf8.size()) {
      bytes += static_cast<char>(((lead & 0x03) << 6) | (utf8[++i] & 0x3F));
    } else {
      throw std::invalid_argument("not a Latin-1 letter in a Windows-1252 test text");
    }
  }
  return bytes;
}

// Puts the process's current folder back, since the chooser moves it.
class CurrentFolderGuard {
 public:
  CurrentFolderGuard() : saved_(fs::current_path()) {}
  ~CurrentFolderGuard() { fs::current_path(saved_); }
  CurrentFolderGuard(const CurrentFolderGuard&) = delete;
  CurrentFolderGuard& operator=(const CurrentFolderGuard&) = delete;

 private:
  fs::path saved_;
};

// A tmpfs mounted for one test: a small one fills up, a read-only one refuses writes even to
// root. Mounting needs root, and Windows has no tmpfs; callers skip when Mounted() is false.
class TmpfsMount {
 public:
  explicit TmpfsMount(const fs::path& where, const std::string& size = "1m");
  ~TmpfsMount();
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;
  bool Mounted() const { return mounted_; }
  bool MakeReadOnly();

 private:
  fs::path where_;
  bool mounted_ = false;
};

// A folder in which this program may create no new file, while the files already in it may
// still be written: the immutable attribute on Linux (as root, where the file system has it), an
// access list denying the addition of files on Windows. Taken back when this goes.
class FolderTakingNoNewFiles {
 public:
  explicit FolderTakingNoNewFiles(const std::string& folder);
  ~FolderTakingNoNewFiles();
  FolderTakingNoNewFiles(const FolderTakingNoNewFiles&) = delete;
  FolderTakingNoNewFiles& operator=(const FolderTakingNoNewFiles&) = delete;
  // False, with the reason, when the system refuses nothing there after all (Wine keeps access
  // lists without enforcing them).
  bool Made() const { return made_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string folder_;
  bool made_ = false;
  std::string reason_;
  std::intptr_t handle_ = -1;  // what holds the folder while it refuses
  std::string saved_;          // what it was before
};

// A folder where names may be added but never replaced or removed: the append-only attribute
// on Linux (as root, where the file system has it). Taken back when this goes. Windows has none.
class AppendOnlyFolder {
 public:
  explicit AppendOnlyFolder(const std::string& folder);
  ~AppendOnlyFolder();
  AppendOnlyFolder(const AppendOnlyFolder&) = delete;
  AppendOnlyFolder& operator=(const AppendOnlyFolder&) = delete;
  bool Made() const { return made_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::intptr_t handle_ = -1;
  int saved_flags_ = 0;
  bool made_ = false;
  std::string reason_;
};

// Sets one environment variable of this process, and puts it back when it goes.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Holds a file as a running write holds its temporary file, so that a sweep for the leftovers
// of killed writes leaves it alone: an flock on Linux, open without sharing its deletion on
// Windows.
class HeldLikeARunningWrite {
 public:
  explicit HeldLikeARunningWrite(const std::string& path);
  ~HeldLikeARunningWrite();
  HeldLikeARunningWrite(const HeldLikeARunningWrite&) = delete;
  HeldLikeARunningWrite& operator=(const HeldLikeARunningWrite&) = delete;
  bool Held() const { return held_; }

 private:
  std::intptr_t handle_ = -1;
  bool held_ = false;
};

// Linux-only tools. On Windows each of them fails; the tests that need them skip before.
namespace posix {
bool SetOwner(const std::string& path, unsigned user, unsigned group);
std::optional<std::pair<unsigned, unsigned>> OwnerOf(const std::string& path);
bool MakePipe(const std::string& path);
bool SetAttribute(const std::string& path, const char* name, const std::string& value);
std::optional<std::string> AttributeOf(const std::string& path, const char* name);
// The system's words for the last failure of one of these.
std::string LastError();
bool RunningAsRoot();
// Runs `body` in a child process as the user and group `id`: its exit status, 77 when it could
// not become that user.
int RunAs(unsigned id, const std::function<int()>& body);
}  // namespace posix

class RecordingMessageBoxes : public MessageBoxes {
 public:
  void Show(const Message& message) override { shown.push_back(message); }
  bool Ask(const Message& message) override {
    shown.push_back(message);
    return answer;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Message& message : shown) texts.push_back(message.text);
    return texts;
  }
  std::vector<Message> shown;
  bool answer = false;
};

// Hands out the readings it was given, one per call, then repeats the last.
class ScriptedClock : public Clock {
 public:
  explicit ScriptedClock(std::vector<LocalDateTime> readings) : readings_(std::move(readings)) {}
  LocalDateTime Now() const override {
    const LocalDateTime reading = readings_[std::min(next_, readings_.size() - 1)];
    ++next_;
    return reading;
  }

 private:
  std::vector<LocalDateTime> readings_;
  mutable std::size_t next_ = 0;
};

// Answers the open-file dialog as told; cancelled when there is no answer.
class ScriptedFileDialog : public OpenFileDialog {
 public:
  std::optional<std::string> ChooseFile(const OpenFileRequest& request) override {
    requests.push_back(request);
    return answer;
  }
  std::optional<std::string> answer;
  std::vector<OpenFileRequest> requests;
};

class RecordingOpener : public UrlOpener {
 public:
  void OpenUrl(const std::string& address) override { opened.push_back(address); }
  std::vector<std::string> opened;
};

// 3:45:12 PM on 19 June 2001.
inline constexpr LocalDateTime kAfternoon{2001, 6, 19, 15, 45, 12};

// What the logic's handlers see of the world: the program in the folder app/ of a temporary
// folder (its settings file beside it), scripted message boxes and dialog, a clock stopped at
// kAfternoon and one drive, the system's root ("/" or "C:\"). The current folder is put back
// afterwards.
struct ScriptedWorld {
  // Parts of a world of a test's own, each one given in place of the scripted world's.
  struct Parts {
    MessageBoxes* message_boxes = nullptr;
    const Clock* clock = nullptr;
    const ExecutableLocation* executable = nullptr;  // its settings file beside it
    const DriveList* drives = nullptr;
    CopyProgress* copy_progress = nullptr;
    BlockWriter write_block = nullptr;
  };

  ScriptedWorld() { fs::create_directories(folder.Path() / "app"); }

  // The same world with some parts of a test's own, which must outlive what it is given to.
  Services With(const Parts& parts) const {
    const ExecutableLocation& other = parts.executable != nullptr ? *parts.executable : executable;
    return {.message_boxes = parts.message_boxes != nullptr ? *parts.message_boxes : boxes,
            .open_file_dialog = file_dialog,
            .url_opener = opener,
            .clock = parts.clock != nullptr ? *parts.clock : clock,
            .locale = LocaleFormats{},
            .executable = other,
            .settings = parts.executable != nullptr ? other_settings.emplace_back(other) : settings,
            .drives = parts.drives != nullptr ? *parts.drives : drives,
            .copy_progress = parts.copy_progress,
            .write_block = parts.write_block};
  }

  CurrentFolderGuard restore;
  TempFolder folder;
  FixedExecutableLocation executable{folder / "app/tarnwick"};
  SettingsBesideExecutable settings{executable};
  mutable RecordingMessageBoxes boxes;
  ScriptedClock clock{{kAfternoon}};
  mutable ScriptedFileDialog file_dialog;
  mutable RecordingOpener opener;
  FixedDriveList drives{{{Native("/"), ""}}};
  mutable std::list<SettingsBesideExecutable> other_settings;  // for other executables
  Services services = With({});
};

}  // namespace tarnwick::testing
