#include "settings/settings_file.h"

#include <optional>

#include "platform/file_update_lock.h"
#include "platform/regular_file.h"
#include "platform/replacement_file.h"
#include "platform/system_text.h"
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

// The file's text; nothing when there is no file. Something there that cannot be read as
// settings is an error.
Result<std::optional<DecodedSettings>> ReadContents(const std::string& path) {
  RegularFileContents file = ReadRegularFile(path);
  switch (file.status) {
    case RegularFileContents::Status::kRead:
      break;
    case RegularFileContents::Status::kMissing:
      return std::optional<DecodedSettings>();
    case RegularFileContents::Status::kFolder:
      return SystemError::Because("it is a folder");
    case RegularFileContents::Status::kNotAFile:
      return SystemError::Because("it is not a regular file");
    case RegularFileContents::Status::kFailed:
      return file.error;
  }
  DecodedSettings decoded = DecodeSettings(file.bytes);
  if (decoded.text.find('\0') != std::string::npos) return SystemError::Because("it is not text");
  return std::optional<DecodedSettings>(std::move(decoded));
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
  const Result<std::optional<DecodedSettings>> contents = ReadContents(path_);
  if (!contents) {
    throw SettingsReadError("The settings file " + path_ +
                            " cannot be read: " + contents.Error().Text());
  }
  if (*contents) {
    if (auto value = FindProfileValue((*contents)->text, section, key)) return std::move(*value);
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
  const Result<FileUpdateLock> lock = FileUpdateLock::Take(path_, lock_timeout_);
  if (!lock) ThrowWriteError(lock.Error().Text());

  // Only a file is rewritten, and only one that could be read: rewriting it blind would lose
  // what it holds.
  const Result<std::optional<DecodedSettings>> read = ReadContents(path_);
  if (!read) ThrowWriteError(read.Error().Text());
  const DecodedSettings contents = read->value_or(DecodedSettings{"", NewSettingsEncoding()});

  ReplacementFile file(path_);
  const std::string updated =
      EncodeSettings(WithProfileValue(contents.text, section, key, value, NewTextFileLineEnd()),
                     contents.encoding);
  Result<void> written = file.Open();
  if (written) written = file.WriteAll(updated.data(), updated.size());
  if (written) written = file.Commit();
  if (!written) ThrowWriteError(written.Error().Text());
}

bool SettingsFile::ReadSettingFlag(std::string_view section, std::string_view key,
                                   bool default_value) const {
  const auto number = ParseProfileInteger(ReadSettingText(section, key, ""));
  return number ? *number != 0 : default_value;
}

void SettingsFile::WriteSettingFlag(std::string_view section, std::string_view key, bool value) {
  WriteSettingText(section, key, value ? "1" : "0");
}

void SettingsFile::ThrowWriteError(std::string reason) const {
  throw SettingsWriteError("Unable to write to " + path_, std::move(reason));
}

}  // namespace tarnwick
