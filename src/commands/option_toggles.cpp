#include "commands/option_toggles.h"

#include "settings/settings_file.h"

namespace tarnwick {

namespace {

struct OptionRow {
  const char* section;
  const char* key;
  const char* on_caption;
  const char* off_caption;
  void (MainWindowState::*set_caption)(std::string);
};

void Toggle(MainWindowState& state, const ExecutableLocation& executable, const OptionRow& row) {
  SettingsFile settings = SettingsFile::BesideExecutable(executable);
  const bool now_on = !settings.ReadSettingFlag(row.section, row.key, false);
  settings.WriteSettingFlag(row.section, row.key, now_on);  // throws before the caption changes
  (state.*row.set_caption)(now_on ? row.on_caption : row.off_caption);
}

}  // namespace

void Button4Click(MainWindowState& state, const Services& services) {
  Toggle(state, services.executable,
         {setting::kExecution, setting::kImmediate, caption::kAutoExecuteOn,
          caption::kAutoExecuteOff, &MainWindowState::SetAutoExecuteCaption});
}

void Button5Click(MainWindowState& state, const Services& services) {
  Toggle(state, services.executable,
         {setting::kDelete, setting::kAuto, caption::kAutoDeleteOn, caption::kAutoDeleteOff,
          &MainWindowState::SetAutoDeleteCaption});
}

void Button6Click(MainWindowState& state, const Services& services) {
  Toggle(state, services.executable,
         {setting::kName, setting::kAuto, caption::kAutoNameOn, caption::kAutoNameOff,
          &MainWindowState::SetAutoNameCaption});
}

}  // namespace tarnwick
