#include "commands/actions.h"

#include <array>

#include "commands/copy_command.h"
#include "commands/option_toggles.h"
#include "commands/selection.h"

namespace tarnwick {

namespace {

struct ActionRow {
  Action action;
  ActionHandler handler;
};

using State = MainWindowState;
using Folder = std::string;

// In the order of the enumeration.
constexpr std::array kActions = {
    ActionRow{Action::kCopy,
              [](State& s, const Services& v, const Folder&) { Button1Click(s, v); }},
    ActionRow{Action::kChooseSource,
              [](State& s, const Services& v, const Folder&) { Button2Click(s, v); }},
    ActionRow{Action::kShowChooser,
              [](State& s, const Services& v, const Folder&) { Button3Click(s, v); }},
    ActionRow{Action::kToggleAutoExecute,
              [](State& s, const Services& v, const Folder&) { Button4Click(s, v); }},
    ActionRow{Action::kToggleAutoDelete,
              [](State& s, const Services& v, const Folder&) { Button5Click(s, v); }},
    ActionRow{Action::kToggleAutoName,
              [](State& s, const Services& v, const Folder&) { Button6Click(s, v); }},
    ActionRow{Action::kCollapse,
              [](State& s, const Services& v, const Folder&) { Panel2DblClick(s, v); }},
    ActionRow{Action::kShrinkTargetFont,
              [](State& s, const Services& v, const Folder&) { Label1DblClick(s, v); }},
    ActionRow{Action::kOpenProjectPage,
              [](State& s, const Services& v, const Folder&) { URLlabelClick(s, v); }},
    ActionRow{Action::kChooseDrive,
              [](State& s, const Services& v, const Folder& f) { ChooseDrive(s, v, f); }},
    ActionRow{Action::kOpenFolderByDoubleClick,
              [](State& s, const Services& v, const Folder& f) { ActivateFolder(s, v, f, true); }},
    ActionRow{Action::kOpenFolderByEnter,
              [](State& s, const Services& v, const Folder& f) { ActivateFolder(s, v, f, false); }},
};

constexpr bool InEnumerationOrder() {
  for (std::size_t i = 0; i < kActions.size(); ++i) {
    if (static_cast<std::size_t>(kActions[i].action) != i) return false;
  }
  return true;
}
static_assert(InEnumerationOrder());

}  // namespace

ActionHandler HandlerOf(Action action) {
  return kActions[static_cast<std::size_t>(action)].handler;
}

}  // namespace tarnwick
