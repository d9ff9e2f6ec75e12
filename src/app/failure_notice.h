// What the desktop is told of a run without a window that did not end well: the job, and the
// run's most serious message. The window of a run that has one shows its messages itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/event_log.h"

namespace tarnwick {

// The job's name as a person calls it: the settings file's name without ".ini", or for a
// velmo.ini the name of the folder it is in ("nightly-report" for
// ~/jobs/nightly-report/velmo.ini).
std::string JobName(std::string_view settings_path);

struct FailureNotice {
  std::string summary;  // "Tarnwick: nightly-report"
  std::string body;     // "/home/me/report.txt could not be copied. (No space left on device)"
  bool error = true;    // false when the copy completed but its source was kept
};

// An event log that keeps the first of a run's most serious messages, for the notice.
class WorstMessage final : public EventLog {
 public:
  void Report(EventType type, const std::string& text) override;
  // The notice for a run of the job in `settings_path` that ended with `exit_status`: one for a
  // copy that did not complete or a move that kept its source, else nothing.
  std::optional<FailureNotice> NoticeFor(int exit_status, std::string_view settings_path) const;

 private:
  std::optional<EventType> type_;
  std::string text_;
};

}  // namespace tarnwick
