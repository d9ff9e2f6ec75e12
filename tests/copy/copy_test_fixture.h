// A source file and an output folder in a scripted world, for the copy command's tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/copy_command.h"
#include "copy/byte_copy.h"
#include "settings/settings_file.h"
#include "support/test_support.h"
#include "view/window_view.h"

namespace tarnwick::testing {

inline constexpr OptionState kMove = OptionState::kOn;
inline constexpr OptionState kCopy = OptionState::kOff;

// Runs `action` just before block number `at` (from 1) is written, then writes as usual.
inline BlockWriter ActBeforeBlock(int at, std::function<void()> action) {
  auto calls = std::make_shared<int>(0);
  return [=](ReplacementFile& output, const char* data, std::size_t size) {
    if (++*calls == at) action();
    return output.Write(data, size);
  };
}

// `count` blocks of text that differ from block to block.
inline std::string Blocks(std::size_t count) {
  std::string text;
  for (int i = 0; text.size() < count * kCopyBlockSize; ++i) text += std::to_string(i) + ";";
  text.resize(count * kCopyBlockSize);
  return text;
}

class CopyCommandTest : public ::testing::Test, protected ScriptedWorld {
 protected:
  CopyCommandTest() : state_(PathText(fs::current_path())) {
    fs::create_directories(folder.Path() / "src");
    fs::create_directories(folder.Path() / "out");
    source_ = folder / "src/report.txt";
    out_ = folder / "out";
    WriteFile(source_, "twelve bytes");
    state_.SetSourceText(source_);
    state_.SetTargetText(out_);
  }

  void SetAutoName(bool on) {
    SettingsFile(folder / "app/velmo.ini").WriteSettingFlag("Name", "Auto", on);
  }

  std::vector<std::string> FilesIn(const std::string& folder) { return NamesIn(folder); }

  // A file in the output folder.
  std::string Out(std::string_view name) const { return Inside(out_, name); }

  // The one box shown. Its reason goes only to a log; checked when given.
  void ExpectWarning(const std::string& text, std::optional<std::string> reason = std::nullopt) {
    ASSERT_EQ(boxes.shown.size(), 1u);
    const Message& shown = boxes.shown[0];
    EXPECT_EQ((Message{shown.icon, shown.caption, shown.text}),
              (Message{MessageIcon::kWarning, "Warning", text}));
    if (reason) {
      EXPECT_EQ(shown.reason, *reason);
    }
  }

  MainWindowState state_;
  std::string source_;
  std::string out_;
};

}  // namespace tarnwick::testing
