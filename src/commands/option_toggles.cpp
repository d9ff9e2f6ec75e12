#include "commands/option_toggles.h"

#include "settings/settings_file.h"
#include "view/options.h"

namespace tarnwick {

void ToggleOption(MainWindowState& state, const Services& services, Option option) {
  const OptionRow& row = RowOf(option);
  SettingsFile settings = services.settings.Open();
  const bool now_on = !settings.ReadSettingFlag(row.section, row.key, false);
  settings.WriteSettingFlag(row.section, row.key, now_on);  // throws before the state changes
  state.SetOptionState(option, now_on ? OptionState::kOn : OptionState::kOff);
  if (option == Option::kAutoExecute) {
    // The option now shows in place of the last copy's mark and of the caption as built.
    state.SetCopyDone(false);
    state.SetAutoExecuteCaptionAsBuilt(false);
  }
}

}  // namespace tarnwick
