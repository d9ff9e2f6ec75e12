// What a window shows, derived from the state once for every toolkit: a window applies this and
// turns its events into actions, and decides nothing of its own.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "state/main_window_state.h"
#include "view/window_layout.h"

namespace tarnwick {

enum class FontUnit { kPixels, kPoints };

struct FontSize {
  int value;
  FontUnit unit;
  friend bool operator==(const FontSize&, const FontSize&) = default;
};

inline constexpr FontSize kTargetFontAsBuilt{16, FontUnit::kPixels};
inline constexpr FontSize kTargetFontShrunk{10, FontUnit::kPoints};

// The captions an option button shows for each state of its option.
struct OptionCaptions {
  const char* as_built;  // also the option's name
  const char* on;
  const char* off;
};

namespace caption {
inline constexpr OptionCaptions kAutoExecute{"Auto Execute", "Auto Execute: On",
                                             "Auto Execute: Off"};
inline constexpr OptionCaptions kAutoDelete{"Auto Delete", "Auto Delete: On", "Auto Delete: Off"};
inline constexpr OptionCaptions kAutoName{"Auto Name", "Auto Name: On", "Auto Name: Off"};
// The Auto Execute button after a completed copy.
inline constexpr const char* kDone = "DONE";
}  // namespace caption

// Every caption an option button can show, for a window that makes sure each one fits.
std::array<const char*, 4> AutoExecuteCaptions();

struct ButtonView {
  std::string text;
  bool enabled = true;
};

// An option button: its face, and the switch screen readers are told of, named after the option
// and checked while the option is on, whatever the face shows ("DONE", or the caption as built
// after the start-up copied). An option not read yet (a start-up cut short) is not checked: its
// face says neither on nor off.
struct OptionButtonView {
  std::string text;
  bool enabled = true;
  std::string name;
  bool checked = false;
};

struct WindowView {
  // The copy button: the whole source path, which a window shortens to fit (DisplayForm) and
  // passes through ButtonText, and gives a screen reader whole as the button's description.
  ButtonView copy;
  // The option buttons, their texts as they are to be given to the button.
  OptionButtonView auto_execute;
  OptionButtonView auto_delete;
  OptionButtonView auto_name;
  // The target label: the whole target text, shortened by a window to fit its width and given
  // whole to a screen reader as the label's name.
  std::string target;
  FontSize target_font;
  layout::Size target_size;
  // The outer window size the state asks for.
  layout::Size window_size;
  // The chooser is in view at that size: a window builds it now if it has not yet.
  bool chooser_needed = false;
  std::string chooser_folder;
};

WindowView ViewOf(const MainWindowState& state);

const char* CaptionOf(OptionState state, const OptionCaptions& captions);
std::string AutoExecuteCaption(const MainWindowState& state);
std::string AutoDeleteCaption(const MainWindowState& state);
std::string AutoNameCaption(const MainWindowState& state);
FontSize TargetFontSize(TargetFont font);

// A button shows its text as it is: "&" is a character, not a shortcut mark.
std::string ButtonText(std::string_view text);

// The about text as one text, its lines joined by `line_break`.
std::string AboutText(std::string_view line_break);

// A control outside the client area can neither be seen nor reached: a window hides it, so it
// takes no focus and screen readers pass it by. `place` is in the client area's coordinates,
// both at 96 dots per inch. The window may be dragged to any size, so this goes control by
// control.
bool InView(const layout::Place& place, layout::Size client);

// The chooser's panel is in view in a client area this high: the chooser and the about text
// below the collapsed window are made then, which keeps start-up as quick and small as a bare
// window's.
bool ChooserInView(int client_height);

}  // namespace tarnwick
