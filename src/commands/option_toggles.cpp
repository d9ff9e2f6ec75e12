#include "commands/option_toggles.h"

#include "settings/settings_file.h"

namespace tarnwick {

namespace {

struct OptionRow {
  const char* section;
  const char* key;
  void (MainWindowState::*set)(OptionState);
};

void Toggle(MainWindowState& state, const SettingsStore& store, const OptionRow& row) {
  SettingsFile settings = store.Open();
  const bool now_on = !settings.ReadSettingFlag(row.section, row.key, false);
  settings.WriteSettingFlag(row.section, row.key, now_on);  // throws before the state changes
  (state.*row.set)(now_on ? OptionState::kOn : OptionState::kOff);
}

}  // namespace

void Button4Click(MainWindowState& state, const Services& services) {
  Toggle(state, services.settings,
         {setting::kExecution, setting::kImmediate, &MainWindowState::SetAutoExecute});
  // The option now shows in place of the last copy's mark and of the caption as built.
  state.SetCopyDone(false);
  state.SetAutoExecuteCaptionAsBuilt(false);
}

void Button5Click(MainWindowState& state, const Services& services) {
  Toggle(state, services.settings,
         {setting::kDelete, setting::kAuto, &MainWindowState::SetAutoDelete});
}

void Button6Click(MainWindowState& state, const Services& services) {
  Toggle(state, services.settings, {setting::kName, setting::kAuto, &MainWindowState::SetAutoName});
}

}  // namespace tarnwick
