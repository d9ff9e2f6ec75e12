/*
 * Collects the messages of a run and makes one notice from the worst of them once the exit status
 * is known.
 */
#include "app/failure_notice.h"

#include "app/exit_status.h"
#include "platform/path_text.h"
#include "settings/settings_file.h"
#include "version.h"

namespace tarnwick {

namespace {

// Folds only ASCII letters, whatever the locale; other bytes must match exactly.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

// "/jobs/nightly/velmo.ini" gives "nightly", and "/jobs/Backup.INI" gives "Backup". If the folder
// yields no name, the file's own name is used without its extension.
std::string JobName(std::string_view settings_path) {
  std::string name = FileNamePart(settings_path);
  if (SameLetters(name, setting::kFileName)) {
    const std::string folder_name =
        FileNamePart(WithoutTrailingSeparators(FolderPart(settings_path)));
    if (!folder_name.empty()) return folder_name;
  }
  const std::string_view extension = ".ini";
  // The name must be longer than the extension, so a file called just ".ini" keeps its name
  // instead of becoming empty.
  if (name.size() > extension.size() &&
      SameLetters(std::string_view(name).substr(name.size() - extension.size()), extension)) {
    name.resize(name.size() - extension.size());
  }
  return name;
}

void WorstMessage::Report(EventType type, const std::string& text) {
  // Later enumerators of EventType rank as more serious. An equal one does not replace the stored
  // message, so the first of its rank stays.
  if (type_ && *type_ >= type) return;
  type_ = type;
  text_ = text;
}

std::optional<FailureNotice> WorstMessage::NoticeFor(int exit_status,
                                                     std::string_view settings_path) const {
  if (exit_status != kExitNotCompleted && exit_status != kExitSourceKept) return std::nullopt;
  FailureNotice notice{.summary = std::string(kDescription) + ": " + JobName(settings_path),
                       .body = {},
                       .error = exit_status == kExitNotCompleted};
  // The log names the job's file before each message; the summary has named the job already.
  std::string_view text = text_;
  // Compared with the path as given, so a message is shortened only if it begins with exactly this
  // path.
  const std::string named = std::string(settings_path) + ": ";
  if (text.starts_with(named)) text.remove_prefix(named.size());
  notice.body = text.empty() ? (notice.error ? "The copy did not complete."
                                             : "The copy completed, but the source was kept.")
                             : std::string(text);
  return notice;
}

}  // namespace tarnwick
