// The stored options, one row each: where the setting is kept, what its button says, which
// button that is and the action it raises, and what the manual page says of it. Start-up, the
// toggle, the view, the manual page and both windows walk this table; an option's behaviour
// (what Auto Delete does to a copy) is all that lives elsewhere.
#pragma once

#include <array>
#include <string_view>

#include "settings/settings_file.h"
#include "state/main_window_state.h"
#include "view/action.h"
#include "view/window_layout.h"

namespace tarnwick {

// The captions an option button can show for its option.
struct OptionCaptions {
  const char* as_built;  // before the option has been read; also the option's name
  const char* on;
  const char* off;
};

struct OptionRow {
  Option option;  // its state in MainWindowState
  const char* section;
  const char* key;
  OptionCaptions captions;
  const char* control;  // its button in the control table
  Action toggle;        // what its button raises
  // What its stored values mean, for the manual page.
  const char* stored_meaning;
};

// In the order of the Option enumeration.
inline constexpr std::array<OptionRow, kOptionCount> kOptions = {{
    {Option::kAutoExecute,
     setting::kExecution,
     setting::kImmediate,
     {"Auto Execute", "Auto Execute: On", "Auto Execute: Off"},
     "Button4",
     Action::kToggleAutoExecute,
     "1 copies as soon as the program starts, without input; 0 does not."},
    {Option::kAutoDelete,
     setting::kDelete,
     setting::kAuto,
     {"Auto Delete", "Auto Delete: On", "Auto Delete: Off"},
     "Button5",
     Action::kToggleAutoDelete,
     "1 deletes the source after a completed copy, which makes it a move; 0 keeps it."},
    {Option::kAutoName,
     setting::kName,
     setting::kAuto,
     {"Auto Name", "Auto Name: On", "Auto Name: Off"},
     "Button6",
     Action::kToggleAutoName,
     "1 names the copy after the date and time, keeping the source's extension; 0 gives it the "
     "source's name."},
}};

constexpr const OptionRow& RowOf(Option option) {
  return kOptions[static_cast<std::size_t>(option)];
}

// The row of the option whose button `control` is, or whose toggle `action` is; -1 for none.
constexpr int OptionRowOfControl(std::string_view control) {
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    if (control == kOptions[i].control) return static_cast<int>(i);
  }
  return -1;
}
constexpr int OptionRowToggledBy(Action action) {
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    if (kOptions[i].toggle == action) return static_cast<int>(i);
  }
  return -1;
}

// The same rows themselves; nullptr for none.
inline const OptionRow* OptionOfControl(std::string_view control) {
  const int row = OptionRowOfControl(control);
  return row < 0 ? nullptr : &kOptions[static_cast<std::size_t>(row)];
}
inline const OptionRow* OptionToggledBy(Action action) {
  const int row = OptionRowToggledBy(action);
  return row < 0 ? nullptr : &kOptions[static_cast<std::size_t>(row)];
}

namespace options_table {
constexpr bool RowsFollowTheEnumerationAndTheirButtons() {
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    const OptionRow& row = kOptions[i];
    if (static_cast<std::size_t>(row.option) != i) return false;
    const layout::Control& button = layout::Named(row.control);
    if (button.kind != layout::Kind::kOptionButton || button.caption != layout::Caption::kOption ||
        button.click != row.toggle || button.enter != row.toggle) {
      return false;
    }
  }
  for (const layout::Control& control : layout::kControls) {
    if (control.kind == layout::Kind::kOptionButton && OptionRowOfControl(control.name) < 0) {
      return false;
    }
  }
  return true;
}
static_assert(RowsFollowTheEnumerationAndTheirButtons());
}  // namespace options_table

}  // namespace tarnwick
