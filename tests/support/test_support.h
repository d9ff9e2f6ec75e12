// Real folders, a scripted desktop and a fixed clock for the logic's tests.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tarnwick::testing {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "tarnwick-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

inline void WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return std::move(contents).str();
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
// root. Mounting needs root; callers skip when Mounted() is false.
class TmpfsMount {
 public:
  explicit TmpfsMount(const fs::path& where, const std::string& size = "1m") : where_(where) {
    fs::create_directories(where_);
    const std::string options = "size=" + size;
    mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~TmpfsMount() {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;
  bool Mounted() const { return mounted_; }
  bool MakeReadOnly() {
    return ::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  fs::path where_;
  bool mounted_ = false;
};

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

// 3:45:12 PM on 19 June 2001.
inline constexpr LocalDateTime kAfternoon{2001, 6, 19, 15, 45, 12};

// What the logic's handlers see of the world: the program in the folder app/ of a temporary
// folder (its settings file beside it), scripted message boxes and a clock stopped at
// kAfternoon. The current folder is put back afterwards.
struct ScriptedWorld {
  ScriptedWorld() { fs::create_directories(folder.Path() / "app"); }

  CurrentFolderGuard restore;
  TempFolder folder;
  FixedExecutableLocation executable{folder / "app/tarnwick"};
  RecordingMessageBoxes boxes;
  ScriptedClock clock{{kAfternoon}};
  Platform platform{
      .message_boxes = boxes, .clock = clock, .locale = LocaleFormats{}, .executable = executable};
};

}  // namespace tarnwick::testing
