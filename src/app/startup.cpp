#include "app/startup.h"

#include <sys/stat.h>

#include "app/error_guard.h"
#include "app/version.h"
#include "commands/selection.h"
#include "copy/copy_command.h"
#include "platform/path_text.h"
#include "settings/settings_file.h"

namespace tarnwick {

namespace {

bool IsExistingAbsoluteFolder(const std::string& path) {
  struct stat info {};
  return IsAbsolutePath(path) && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

void FormCreate(MainWindowState& state, const Services& services) {
  state.SetTargetLabelWidth(kCopyButtonWidth - 3);
  {
    const SettingsFile settings = SettingsFile::BesideExecutable(services.executable);
    state.OpenDialog().initial_folder = FolderPart(services.executable.ExecutablePath());
    state.OpenDialog().title = kOpenDialogTitle;
    state.OpenDialog().filter_name = kOpenDialogFilterName;

    state.SetTargetText(
        settings.ReadSettingText(setting::kFiles, setting::kTarget, kDefaultTarget));
    // A saved folder comes back whole; anything else brings back its folder part, and a text
    // without one (the default "Target") leaves the chooser where it is.
    const std::string& target = state.TargetText();
    state.MoveChooserFolder(IsExistingAbsoluteFolder(target) ? target : FolderPart(target));

    state.SetSourceText(
        settings.ReadSettingText(setting::kFiles, setting::kSource, kDefaultSource));
    if (state.SourceText() == kDisabledSource) {
      state.SetCopyEnabled(false);
      state.SetAutoExecuteEnabled(false);
    }

    // Loaded before the unattended copy, so a scheduled start honours Auto Delete.
    state.SetAutoDeleteCaption(settings.ReadSettingFlag(setting::kDelete, setting::kAuto, false)
                                   ? caption::kAutoDeleteOn
                                   : caption::kAutoDeleteOff);
    if (settings.ReadSettingFlag(setting::kExecution, setting::kImmediate, false)) {
      Button1Click(state, services);
    } else {
      state.SetAutoExecuteCaption(caption::kAutoExecuteOff);
    }
    state.SetAutoNameCaption(settings.ReadSettingFlag(setting::kName, setting::kAuto, false)
                                 ? caption::kAutoNameOn
                                 : caption::kAutoNameOff);
  }
  state.SetWindowHeight(kCollapsedWindowHeight);
  state.SetWindowWidth(kWindowWidth);
  state.SetTargetLabelHeight(20);
  state.ShrinkTargetFontIfLong();
}

void FormClose(MainWindowState& state, const Services& services) {
  SettingsFile settings = SettingsFile::BesideExecutable(services.executable);
  settings.WriteSettingText(setting::kFiles, setting::kSource, state.SourceText());
  settings.WriteSettingText(setting::kFiles, setting::kTarget, state.TargetText());
}

bool CloseRequested(MainWindowState& state, const Services& services) {
  if (RunGuarded(services.message_boxes, kApplicationTitle, [&] { FormClose(state, services); })) {
    return true;
  }
  // Without this a program beside a read-only settings file could never be closed.
  return services.message_boxes.Ask({MessageIcon::kQuestion, kApplicationTitle,
                                     "The source and target could not be saved. Close without "
                                     "saving them?"});
}

}  // namespace tarnwick
