// The services of a running program, built in this one place: the clock, the time locale, the
// executable's place and the job's settings file (the one --settings names, else the one beside
// the executable), with what the window (or a run without one) brings of its own.
#pragma once

#include "commands/services.h"
#include "platform/clock.h"
#include "platform/executable_location.h"
#include "settings/settings_store.h"

namespace tarnwick {

// The desktop's side: message boxes, the open dialog, the shell, the drives and the progress box.
struct DesktopServices {
  MessageBoxes& message_boxes;
  OpenFileDialog& open_file_dialog;
  UrlOpener& url_opener;
  const DriveList& drives;
  CopyProgress* copy_progress = nullptr;
};

class ProgramServices {
 public:
  ProgramServices(const Clock& clock, LocaleFormats locale, const ExecutableLocation& executable,
                  std::string settings_file = {})
      : clock_(clock),
        locale_(std::move(locale)),
        executable_(executable),
        settings_(executable, std::move(settings_file)) {}
  ProgramServices(const ProgramServices&) = delete;
  ProgramServices& operator=(const ProgramServices&) = delete;

  const SettingsStore& Settings() const { return settings_; }

  // The bundle the handlers get; `desktop` must outlive it.
  Services For(const DesktopServices& desktop) const {
    return {.message_boxes = desktop.message_boxes,
            .open_file_dialog = desktop.open_file_dialog,
            .url_opener = desktop.url_opener,
            .clock = clock_,
            .locale = locale_,
            .executable = executable_,
            .settings = settings_,
            .drives = desktop.drives,
            .copy_progress = desktop.copy_progress};
  }

 private:
  const Clock& clock_;
  LocaleFormats locale_;
  const ExecutableLocation& executable_;
  JobSettings settings_;
};

}  // namespace tarnwick
