#include "app/startup.h"

#include <memory>

#include "app/error_guard.h"
#include "chooser/chooser_folder.h"
#include "chooser/folder_questions.h"
#include "commands/copy_command.h"
#include "commands/selection.h"
#include "platform/background_call.h"
#include "platform/error.h"
#include "platform/path_kind.h"
#include "platform/path_text.h"
#include "platform/user_config.h"
#include "settings/settings_file.h"
#include "settings/settings_location.h"
#include "version.h"
#include "view/options.h"

namespace tarnwick {

namespace {

// Where the chooser goes for a stored target. A saved folder comes back whole, and so does an
// absolute path that names no file: a backup disk that is not mounted must be reported, not
// swapped for the folder it would be mounted in. A file's path brings back its folder part, and
// a text without one (the default "Target") leaves the chooser where it is.
std::string ChooserFolderFor(const std::string& target) {
  if (!IsAbsolutePath(target)) return FolderPart(target);
  const PathKind kind = KindOfPath(target);
  return kind == PathKind::kFile || kind == PathKind::kOther ? FolderPart(target) : target;
}

OptionState StoredOption(const SettingsFile& settings, const OptionRow& row) {
  return settings.ReadSettingFlag(row.section, row.key, false) ? OptionState::kOn
                                                               : OptionState::kOff;
}

// Moves the chooser to where the stored target says. Its drive may not answer (a disk that has
// gone to sleep, a lost network drive): it is given the time limit, and is then as a drive
// that is not ready.
void MoveChooserToTarget(MainWindowState& state, const Services& services) {
  const std::string target = state.TargetText();
  BackgroundCall<FolderAnswer> asked([target, answer = services.answer_folder] {
    const std::string folder = ChooserFolderFor(target);
    if (folder.empty()) return FolderAnswer{};
    return answer({.purpose = FolderQuestion::Purpose::kOpen, .folder = folder});
  });
  const std::optional<FolderAnswer> answer = asked.TakeWithin(services.drive_time_limit);
  if (!answer) {
    throw InputOutputError("Cannot open the folder " + target + ": " +
                           NoAnswerError(services.drive_time_limit).Text());
  }
  // One that cannot be opened says why as the move itself finds it.
  MoveChooserFolder(state, answer->folder);
  if (!answer->error && !answer->folder.empty()) {
    state.SetListing(ListingOf(state.ChooserFolder(), *answer));
  }
}

// The folder a target text names; a copy leaves the separator at its end.
std::string_view FolderNamed(std::string_view target) { return WithoutTrailingSeparators(target); }

// A copy job's files are near its program; an installed program's folder holds only programs.
std::string OpenDialogFolder(const std::string& executable_path) {
  if (!IsInstalledProgram(executable_path)) return FolderPart(executable_path);
  const std::string home = UserHomeFolder(&EnvironmentVariable);
  return home.empty() ? home : WithTrailingSeparator(home);
}

}  // namespace

void FormCreate(MainWindowState& state, const Services& services) {
  state.SetTargetLabelWidth(kTargetLabelWidth);  // the copy button's width less 3
  {
    const SettingsFile settings = services.settings.Open();
    // A job named with --settings lives in that file's folder, as a copy job's beside its program.
    const std::string named = services.settings.NamedFile();
    state.OpenDialog().initial_folder =
        named.empty() ? OpenDialogFolder(services.executable.ExecutablePath()) : FolderPart(named);
    state.OpenDialog().title = kOpenDialogTitle;
    state.OpenDialog().filter_name = kOpenDialogFilterName;

    state.SetTargetText(
        settings.ReadWholeSettingText(setting::kFiles, setting::kTarget, kDefaultTarget));
    MoveChooserToTarget(state, services);

    state.SetSourceText(
        settings.ReadWholeSettingText(setting::kFiles, setting::kSource, kDefaultSource));
    if (state.SourceText() == kDisabledSource) {
      state.SetCopyEnabled(false);
      state.SetAutoExecuteEnabled(false);
    }

    // All loaded before the unattended copy, so that a scheduled start honours Auto Delete.
    for (const OptionRow& row : kOptions) {
      state.SetOptionState(row.option, StoredOption(settings, row));
    }
    if (state.AutoExecute() == OptionState::kOn) {
      // The button shows "DONE", or its caption as built, rather than the option.
      state.SetAutoExecuteCaptionAsBuilt(true);
      Button1Click(state, services);
    }
  }
  state.SetWindowHeight(kCollapsedWindowHeight);
  state.SetWindowWidth(kWindowWidth);
  state.SetTargetLabelHeight(kTargetLabelHeight);
  state.ShrinkTargetFontIfLong();
}

void FormClose(MainWindowState& state, const Services& services, const StartOutcome& start) {
  const bool save_source = start.completed || state.SourceText() != start.source_text;
  // A copy only adds a separator to the target: that is no new target.
  const bool save_target =
      start.completed || FolderNamed(state.TargetText()) != FolderNamed(start.target_text);
  if (!save_source && !save_target) return;
  SettingsFile settings = services.settings.Open();
  if (save_source) settings.WriteSettingText(setting::kFiles, setting::kSource, state.SourceText());
  if (save_target) settings.WriteSettingText(setting::kFiles, setting::kTarget, state.TargetText());
}

bool CloseRequested(MainWindowState& state, const Services& services, const StartOutcome& start) {
  if (RunGuarded(services.message_boxes, kApplicationTitle,
                 [&] { FormClose(state, services, start); })) {
    return true;
  }
  // Without this a program beside a read-only settings file could never be closed. Enter keeps
  // the window open: closing loses the unsaved texts for good.
  return services.message_boxes.Ask({MessageIcon::kQuestion, kApplicationTitle,
                                     "The source and target could not be saved. Close without "
                                     "saving them?",
                                     Answer::kNo});
}

}  // namespace tarnwick
