// What the copy benchmarks share: a scratch folder on a real disk, a big source file written
// without holding it in memory, and a quiet platform for the copy command.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/copy_command.h"
#include "commands/services.h"
#include "settings/settings_store.h"
#include "state/main_window_state.h"

namespace tarnwick::bench {

inline constexpr std::uint64_t kMebibyte = 1024 * 1024;

// A folder under /var/tmp (or $TARNWICK_BENCH_DIR), which is on the disk rather than in memory
// as /tmp may be; removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* parent = std::getenv("TARNWICK_BENCH_DIR");
    std::string pattern =
        std::string(parent != nullptr ? parent : "/var/tmp") + "/tarnwick-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a scratch folder from " + pattern);
    }
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Writes `size` bytes of noise through a small buffer, so making the file does not raise the
// process's peak memory, and puts them on disk so write-back does not land inside a measurement.
inline void WriteSourceFile(const std::string& path, std::uint64_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  std::vector<std::uint64_t> block(64 * 1024 / sizeof(std::uint64_t));
  std::uint64_t noise = 0x9e3779b97f4a7c15u;
  for (std::uint64_t left = size; left > 0;) {
    for (std::uint64_t& word : block) {  // xorshift64
      noise ^= noise << 13;
      noise ^= noise >> 7;
      noise ^= noise << 17;
      word = noise;
    }
    const std::size_t chunk =
        static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size() * sizeof block[0]));
    if (::write(fd, block.data(), chunk) != static_cast<ssize_t>(chunk)) {
      ::close(fd);
      throw std::runtime_error("cannot write " + path);
    }
    left -= chunk;
  }
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!synced) throw std::runtime_error("cannot flush " + path);
}

// The benchmark's source file of `size` bytes in `scratch`, made on first use, so that listing
// the benchmarks writes nothing. One size a program.
inline const std::string& SourceOfSize(const ScratchFolder& scratch, std::uint64_t size) {
  static const std::string path = [&] {
    std::string source = scratch / "source.bin";
    WriteSourceFile(source, size);
    return source;
  }();
  return path;
}

// A plain copy never asks or tells anything; a box here means the copy failed.
class CountingMessageBoxes final : public MessageBoxes {
 public:
  void Show(const Message& message) override {
    ++shown;
    last_text = message.text;
  }
  bool Ask(const Message& message) override {
    Show(message);
    return false;
  }
  int shown = 0;
  std::string last_text;
};

class FixedClock final : public Clock {
 public:
  LocalDateTime Now() const override { return {}; }
};

// Nobody to ask: a copy needs neither.
class NoDesktop final : public OpenFileDialog, public UrlOpener {
 public:
  std::optional<std::string> ChooseFile(const OpenFileRequest&) override { return std::nullopt; }
  void OpenUrl(const std::string&) override {}
};

// The copy routine as the window calls it, with Auto Delete off: a plain copy.
class QuietCopier {
 public:
  QuietCopier()
      : executable_("/nonexistent/tarnwick"),
        services_{.message_boxes = boxes_,
                  .open_file_dialog = desktop_,
                  .url_opener = desktop_,
                  .clock = clock_,
                  .locale = LocaleFormats{},
                  .executable = executable_,
                  .settings = settings_,
                  .drives = drives_},
        state_("/") {}
  QuietCopier(const QuietCopier&) = delete;
  QuietCopier& operator=(const QuietCopier&) = delete;

  bool Copy(const std::string& source, const std::string& destination) {
    return CopySourceToTarget(state_, services_, source, destination) && boxes_.shown == 0;
  }
  const std::string& LastMessage() const { return boxes_.last_text; }

 private:
  CountingMessageBoxes boxes_;
  FixedClock clock_;
  NoDesktop desktop_;
  FixedExecutableLocation executable_;
  SettingsBesideExecutable settings_{executable_};
  FixedDriveList drives_{{}};
  Services services_;
  MainWindowState state_;
};

}  // namespace tarnwick::bench
