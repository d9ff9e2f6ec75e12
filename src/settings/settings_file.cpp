#include "settings/settings_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "platform/path_text.h"
#include "platform/replacement_file.h"
#include "settings/profile_text.h"

namespace tarnwick {

namespace {

constexpr std::size_t kMaxReadLength = 1023;

// At most 1023 bytes, never ending inside a UTF-8 sequence.
std::string CutToReadLength(std::string text) {
  if (text.size() <= kMaxReadLength) return text;
  std::size_t cut = kMaxReadLength;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text;
}

// The file's contents; nothing when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream contents;
  contents << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return std::move(contents).str();
}

}  // namespace

SettingsFile SettingsFile::BesideExecutable(const ExecutableLocation& executable) {
  return SettingsFile(FolderPart(executable.ExecutablePath()) + setting::kFileName);
}

std::string SettingsFile::ReadSettingText(std::string_view section, std::string_view key,
                                          std::string_view default_value) const {
  if (const auto contents = ReadWholeFile(path_)) {
    if (auto value = FindProfileValue(*contents, section, key)) {
      return CutToReadLength(std::move(*value));
    }
  }
  while (!default_value.empty() && (default_value.back() == ' ' || default_value.back() == '\t')) {
    default_value.remove_suffix(1);
  }
  return CutToReadLength(std::string(default_value));
}

void SettingsFile::WriteSettingText(std::string_view section, std::string_view key,
                                    std::string_view value) {
  // A line break would end the line early and let the rest pose as another setting.
  if (value.find_first_of("\r\n") != std::string_view::npos) {
    throw SettingsWriteError("Unable to write to " + path_ + ": a line break cannot be stored");
  }

  std::string contents;
  struct stat info {};
  if (::stat(path_.c_str(), &info) == 0) {
    auto existing = ReadWholeFile(path_);
    if (!existing) ThrowWriteError();  // rewriting it blind would lose what it holds
    contents = std::move(*existing);
  } else if (errno != ENOENT) {
    ThrowWriteError();
  }

  ReplacementFile file(path_);
  const std::string updated = WithProfileValue(contents, section, key, value);
  if (!file.Open() || !file.WriteAll(updated.data(), updated.size()) ||
      !file.Commit(/*flush=*/true)) {
    ThrowWriteError();
  }
}

bool SettingsFile::ReadSettingFlag(std::string_view section, std::string_view key,
                                   bool default_value) const {
  const auto number = ParseProfileInteger(ReadSettingText(section, key, ""));
  return number ? *number != 0 : default_value;
}

void SettingsFile::WriteSettingFlag(std::string_view section, std::string_view key, bool value) {
  WriteSettingText(section, key, value ? "1" : "0");
}

void SettingsFile::ThrowWriteError() const {
  throw SettingsWriteError("Unable to write to " + path_);
}

}  // namespace tarnwick
