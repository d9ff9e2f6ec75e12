// What a window shows, derived from the state once for every toolkit: a window applies this and
// turns its events into actions, and decides nothing of its own.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "state/main_window_state.h"
#include "view/display_form.h"
#include "view/folder_list.h"
#include "view/options.h"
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

namespace caption {
// The Auto Execute button after a completed copy.
inline constexpr const char* kDone = "DONE";
// What a screen reader is told of a completed copy, before its destination.
inline constexpr const char* kCopiedTo = "Copied to ";
inline constexpr const char* kMovedTo = "Moved to ";
// The captions of the option whose behaviour the copy has, by name.
inline constexpr const OptionCaptions& kAutoDelete = RowOf(Option::kAutoDelete).captions;
}  // namespace caption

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
  // What a screen reader hears after the name: the face where it says more than on or off
  // ("DONE"); empty otherwise.
  std::string description = {};
};

// What a screen reader is told once, unasked, when it happens: a copy's outcome. A window tells
// it when `serial` is one it has not told yet; an empty text is told nothing. Failures are not
// here: their boxes tell them.
struct Announcement {
  std::string text = {};
  int serial = 0;
  friend bool operator==(const Announcement&, const Announcement&) = default;
};

// A drive as the selector lists it.
struct DriveItem {
  std::string root;
  std::string text;
  friend bool operator==(const DriveItem&, const DriveItem&) = default;
};

struct ChooserView {
  std::string folder = {};  // the chooser folder
  // What the folder list shows: the chain down to the folder, then its subfolders once they
  // have been listed.
  std::shared_ptr<const FolderList> list = {};
  std::vector<DriveItem> drives = {};
  int drive = -1;  // the drive the chooser folder is on; -1 for none
};

struct WindowView {
  // The copy button: the whole source path, which a window shortens to fit (ShownText) and gives
  // a screen reader whole as the button's description.
  ButtonView copy = {};
  // The option buttons, in the order of the options table.
  std::array<OptionButtonView, kOptionCount> options = {};
  // The target label: the whole target text, shortened by a window to fit its width and given
  // whole to a screen reader as the label's name.
  std::string target = {};
  FontSize target_font = kTargetFontAsBuilt;
  layout::Size target_size = {};
  // The outer window size the state asks for.
  layout::Size window_size = {};
  // The chooser is in view at that size: a window makes its controls now if it has not yet.
  bool chooser_needed = false;
  ChooserView chooser = {};
  Announcement announcement = {};
};

WindowView ViewOf(const MainWindowState& state);

// What a screen reader is told of a copy that ended with `outcome` at `destination`: where a
// completed copy went; nothing for the others, whose boxes speak for them.
std::string OutcomeAnnouncement(CopyOutcome outcome, const std::string& destination);

// What a screen reader hears of the folder list's row besides its name: how deep the folder
// lies, so that the chain down to the chooser folder and that folder's subfolders can be told
// apart. Empty for the row that says why the subfolders are missing.
std::string FolderRowDescription(const FolderList& list, std::size_t row);

// What the chooser's folder list shows for the state.
FolderList ChooserList(const MainWindowState& state);

const char* CaptionOf(OptionState state, const OptionCaptions& captions);
// What an option's button says: Auto Execute's shows the mark of a completed copy, or its caption
// as built after the start-up copied.
std::string OptionCaption(const MainWindowState& state, Option option);
// The Auto Execute button's caption, which the copy and the start-up change.
inline std::string AutoExecuteCaption(const MainWindowState& state) {
  return OptionCaption(state, Option::kAutoExecute);
}
// Every caption an option's button can show, for a window that makes sure each one fits.
std::vector<std::string> OptionCaptionsShown(Option option);
FontSize TargetFontSize(TargetFont font);

// How the drive selector names a drive: "root [label]" when it has a name of its own (which
// says which stick or disc it is, where a mount point may be a bare number), else its root.
std::string DriveItemText(const Drive& drive);

// The text `control` shows in `view`, whole. `line_break` joins the about text's lines.
std::string CaptionText(const layout::Control& control, const WindowView& view,
                        std::string_view line_break = "\n");

// What a screen reader hears of `control` after its name: the caption of the control the table
// says describes it; empty for none.
std::string DescriptionText(const layout::Control& control, const WindowView& view);

// Every text `control` can show that is known in advance, for a window that makes sure each one
// fits; none for one that shows a path.
std::vector<std::string> CaptionsShown(const layout::Control& control);

// What `control` shows of `view` in `room` pixels of a font measured by `width_of`: a path
// shortened to fit (DisplayForm), and on a button every "&" shown as itself (ButtonText).
std::string ShownText(const layout::Control& control, const WindowView& view,
                      const TextWidth& width_of, int room);

// A button shows its text as it is: "&" is a character, not a shortcut mark.
std::string ButtonText(std::string_view text);

// The about text as one text, its lines joined by `line_break`.
std::string AboutText(std::string_view line_break);

// The controls in the order Tab visits them: the window's in their tab positions, a panel's in
// their own where the panel stands. Panels themselves hold the focus of none.
std::vector<const layout::Control*> TabOrder();

// The controls inside `panel`, in table order; with nullptr, those of the window itself.
std::vector<const layout::Control*> ControlsIn(const char* panel);

// A control outside the client area can neither be seen nor reached: a window hides it, so it
// takes no focus and screen readers pass it by. `place` is in the client area's coordinates,
// both at 96 dots per inch. The window may be dragged to any size, so this goes control by
// control.
bool InView(const layout::Place& place, layout::Size client);

// The chooser's panel is in view in a client area this high: the chooser and the about text
// below the collapsed window are made then, which keeps start-up as quick and small as a bare
// window's.
bool ChooserInView(int client_height);
// The same for the outer window size the state holds.
bool ChooserInView(const MainWindowState& state);

}  // namespace tarnwick
