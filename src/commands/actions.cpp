#include "commands/actions.h"

#include <array>

#include "commands/copy_command.h"
#include "commands/option_toggles.h"
#include "commands/selection.h"
#include "view/options.h"

namespace tarnwick {

namespace {

struct ActionRow {
  Action action;
  ActionHandler handler;
};

using State = MainWindowState;

template <Action kToggle>
void Toggle(State& s, const Services& v, int) {
  ToggleOption(s, v, OptionToggledBy(kToggle)->option);
}

// In the order of the enumeration.
constexpr std::array kActions = {
    ActionRow{Action::kNone, [](State&, const Services&, int) {}},
    ActionRow{Action::kCopy, [](State& s, const Services& v, int) { Button1Click(s, v); }},
    ActionRow{Action::kChooseSource, [](State& s, const Services& v, int) { Button2Click(s, v); }},
    ActionRow{Action::kShowChooser, [](State& s, const Services& v, int) { Button3Click(s, v); }},
    ActionRow{Action::kToggleAutoExecute, Toggle<Action::kToggleAutoExecute>},
    ActionRow{Action::kToggleAutoDelete, Toggle<Action::kToggleAutoDelete>},
    ActionRow{Action::kToggleAutoName, Toggle<Action::kToggleAutoName>},
    ActionRow{Action::kCollapse, [](State& s, const Services& v, int) { Panel2DblClick(s, v); }},
    ActionRow{Action::kShrinkTargetFont,
              [](State& s, const Services& v, int) { Label1DblClick(s, v); }},
    ActionRow{Action::kOpenProjectPage,
              [](State& s, const Services& v, int) { URLlabelClick(s, v); }},
    ActionRow{Action::kChooseDrive,
              [](State& s, const Services& v, int drive) { ChooseDrive(s, v, drive, false); }},
    ActionRow{Action::kStepToDrive,
              [](State& s, const Services& v, int drive) { ChooseDrive(s, v, drive, true); }},
    ActionRow{Action::kOpenFolderByDoubleClick,
              [](State& s, const Services& v, int row) { ActivateFolder(s, v, row, true); }},
    ActionRow{Action::kOpenFolderByEnter,
              [](State& s, const Services& v, int row) { ActivateFolder(s, v, row, false); }},
};

constexpr bool InEnumerationOrder() {
  for (std::size_t i = 0; i < kActions.size(); ++i) {
    if (static_cast<std::size_t>(kActions[i].action) != i) return false;
  }
  return true;
}
static_assert(InEnumerationOrder());

// Each option's toggle runs the toggle of that option.
constexpr bool EveryOptionHasItsToggle() {
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    if (OptionRowToggledBy(kOptions[i].toggle) != static_cast<int>(i)) return false;
  }
  return true;
}
static_assert(EveryOptionHasItsToggle());

}  // namespace

ActionHandler HandlerOf(Action action) {
  return kActions[static_cast<std::size_t>(action)].handler;
}

}  // namespace tarnwick
