#include "settings/settings_file.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "platform/file_update_lock.h"
#include "platform/native_path.h"
#include "platform/path_kind.h"
#include "platform/path_text.h"
#include "platform/replacement_file.h"
#include "settings/profile_text.h"
#include "settings/settings_encoding.h"
#include "settings/settings_location.h"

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

// The file's bytes; nothing when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream file(NativePath(path), std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream contents;
  contents << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return std::move(contents).str();
}

}  // namespace

SettingsFile SettingsFile::BesideExecutable(const ExecutableLocation& executable) {
  const SettingsLocation location = LocateSettingsFile(executable.ExecutablePath());
  SettingsFile file(location.path);
  file.in_user_config_ = location.in_user_config;
  return file;
}

std::string SettingsFile::ReadSettingText(std::string_view section, std::string_view key,
                                          std::string_view default_value) const {
  return CutToReadLength(ReadWholeSettingText(section, key, default_value));
}

std::string SettingsFile::ReadWholeSettingText(std::string_view section, std::string_view key,
                                               std::string_view default_value) const {
  if (const auto contents = ReadWholeFile(path_)) {
    if (auto value = FindProfileValue(DecodeSettings(*contents).text, section, key)) {
      return std::move(*value);
    }
  }
  while (!default_value.empty() && (default_value.back() == ' ' || default_value.back() == '\t')) {
    default_value.remove_suffix(1);
  }
  return std::string(default_value);
}

void SettingsFile::WriteSettingText(std::string_view section, std::string_view key,
                                    std::string_view value) {
  // A line break would end the line early and let the rest pose as another setting.
  if (value.find_first_of("\r\n") != std::string_view::npos) {
    throw SettingsWriteError("Unable to write to " + path_ + ": a line break cannot be stored");
  }

  // The configuration folder may not exist yet; the executable's folder always does.
  if (in_user_config_) CreateUserConfigFolder({path_, true});

  // Held until the new file is in place: another copy of the program may be writing too.
  const FileUpdateLock lock(path_, lock_timeout_);
  if (!lock.Acquired()) ThrowWriteError();

  DecodedSettings contents;
  if (const PathKind kind = KindOfPath(path_); kind != PathKind::kNothing) {
    // Only a file is rewritten, and only one that could be read: rewriting it blind would lose
    // what it holds.
    auto existing = kind == PathKind::kFile ? ReadWholeFile(path_) : std::nullopt;
    if (!existing) ThrowWriteError();
    contents = DecodeSettings(*existing);
  }

  ReplacementFile file(path_);
  const std::string updated =
      EncodeSettings(WithProfileValue(contents.text, section, key, value), contents.encoding);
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
