/*
 * Derives what a window shows from the state and the control table, keeping nothing between calls.
 * ViewOf takes a snapshot of the state; CaptionText then looks up a control's text in that
 * snapshot, and ShownText adapts it to the room, the font and the way buttons treat "&". TabOrder
 * and ControlsIn need the table alone, while the tests for being in view compare places with the
 * client area.
 */
#include "view/window_view.h"

#include <algorithm>
#include <cstring>

#include "platform/path_text.h"

namespace tarnwick {

const char* CaptionOf(OptionState state, const OptionCaptions& captions) {
  switch (state) {
    case OptionState::kOn:
      return captions.on;
    case OptionState::kOff:
      return captions.off;
    case OptionState::kAsBuilt:
      break;
  }
  return captions.as_built;
}

std::string OptionCaption(const MainWindowState& state, Option option) {
  const OptionCaptions& captions = RowOf(option).captions;
  if (option == Option::kAutoExecute) {
    // The order matters: the mark of a completed copy wins over the caption as built, and both win
    // over on and off. An option that is on therefore still reads "DONE" after a copy.
    if (state.CopyDone()) return caption::kDone;
    if (state.AutoExecuteCaptionAsBuilt()) return captions.as_built;
  }
  return CaptionOf(state.OptionStateOf(option), captions);
}

std::vector<std::string> OptionCaptionsShown(Option option) {
  const OptionCaptions& captions = RowOf(option).captions;
  std::vector<std::string> shown = {captions.as_built, captions.on, captions.off};
  if (option == Option::kAutoExecute) shown.emplace_back(caption::kDone);
  return shown;
}

FontSize TargetFontSize(TargetFont font) {
  return font == TargetFont::kShrunk ? kTargetFontShrunk : kTargetFontAsBuilt;
}

std::string DriveItemText(const Drive& drive) {
  // A label equal to the root would only say it twice. Root "/media/1" with label "STICK" gives
  // "/media/1 [STICK]".
  if (drive.label.empty() || drive.label == drive.root) return drive.root;
  return drive.root + " [" + drive.label + "]";
}

FolderList ChooserList(const MainWindowState& state) {
  const FolderListing& listing = state.Listing();
  // The state's listing may still belong to another folder. Its subfolders and its error are then
  // both left out, and the list is the chain alone.
  if (listing.folder != state.ChooserFolder()) return FolderList(state.ChooserFolder());
  return FolderList(state.ChooserFolder(), listing.subfolders,
                    listing.error ? listing.error->Text() : std::string());
}

namespace {

ChooserView ChooserViewOf(const MainWindowState& state) {
  ChooserView chooser;
  chooser.folder = state.ChooserFolder();
  chooser.list = std::make_shared<const FolderList>(ChooserList(state));
  // Filled in step with chooser.drives, so that the index found among these plain drives fits the
  // items shown as well.
  std::vector<Drive> drives;
  for (const ChooserDrive& drive : state.Drives()) {
    chooser.drives.push_back({drive.drive.root, DriveItemText(drive.drive)});
    drives.push_back(drive.drive);
  }
  chooser.drive = DriveIndexOf(chooser.folder, drives);
  return chooser;
}

}  // namespace

WindowView ViewOf(const MainWindowState& state) {
  const layout::Size window_size{state.WindowWidth(), state.WindowHeight()};
  WindowView view{
      .copy = {state.SourceText(), state.CopyEnabled()},
      .options = {},
      .target = state.TargetText(),
      .target_font = TargetFontSize(state.TargetLabelFont()),
      .target_size = {state.TargetLabelWidth(), state.TargetLabelHeight()},
      .window_size = window_size,
      .chooser_needed = ChooserInView(state),
      .chooser = ChooserViewOf(state),
      .announcement = {OutcomeAnnouncement(state.LastCopy(), state.LastDestination()),
                       state.CopiesRun()},
  };
  // Each pass assigns a whole entry with its button enabled, so Auto Execute's own enabled state
  // has to be set after the loop or it would be overwritten.
  for (const OptionRow& row : kOptions) {
    const bool done = row.option == Option::kAutoExecute && state.CopyDone();
    view.options[static_cast<std::size_t>(row.option)] = {
        OptionCaption(state, row.option), true, row.captions.as_built,
        state.OptionStateOf(row.option) == OptionState::kOn, done ? caption::kDone : ""};
  }
  // Auto Execute's button goes with the copy button: both wait for a file to copy.
  view.options[static_cast<std::size_t>(Option::kAutoExecute)].enabled = state.AutoExecuteEnabled();
  return view;
}

std::string OutcomeAnnouncement(CopyOutcome outcome, const std::string& destination) {
  switch (outcome) {
    case CopyOutcome::kCopied:
    case CopyOutcome::kSourceKept:  // copied; its box says why the source stays
      return caption::kCopiedTo + destination;
    case CopyOutcome::kMoved:
      return caption::kMovedTo + destination;
    default:
      return {};
  }
}

// Depth counts from 0 at the root, levels from 1. With a chain of three folders the root is "level
// 1", the chooser folder "level 3" and its subfolders "level 4".
std::string FolderRowDescription(const FolderList& list, std::size_t row) {
  if (!list.IsFolderAt(row)) return {};
  return "level " + std::to_string(list.DepthAt(row) + 1);
}

std::string DescriptionText(const layout::Control& control, const WindowView& view) {
  if (control.described_by == nullptr) return {};
  // The table must hold a control of the name in described_by, since Named throws for an unknown
  // one. The "To" button gets Label1's caption here, which is the target unshortened.
  return CaptionText(layout::Named(control.described_by), view);
}

std::string CaptionText(const layout::Control& control, const WindowView& view,
                        std::string_view line_break) {
  switch (control.caption) {
    case layout::Caption::kText:
      // A row with Caption::kText must have a text, if only "": a std::string cannot be made from
      // nullptr.
      return control.text;
    case layout::Caption::kSource:
      return view.copy.text;
    case layout::Caption::kTarget:
      return view.target;
    case layout::Caption::kOption:
      if (const OptionRow* row = OptionOfControl(control.name)) {
        return view.options[static_cast<std::size_t>(row->option)].text;
      }
      break;
    case layout::Caption::kAboutText:
      return AboutText(line_break);
    case layout::Caption::kItems:
      break;
  }
  return {};
}

std::vector<std::string> CaptionsShown(const layout::Control& control) {
  switch (control.caption) {
    case layout::Caption::kText:
      return {control.text};
    case layout::Caption::kOption:
      if (const OptionRow* row = OptionOfControl(control.name)) {
        return OptionCaptionsShown(row->option);
      }
      break;
    default:
      break;
  }
  return {};
}

std::string ShownText(const layout::Control& control, const WindowView& view,
                      const TextWidth& width_of, int room) {
  std::string text = CaptionText(control, view);
  if (control.caption == layout::Caption::kSource || control.caption == layout::Caption::kTarget) {
    // Shortened before ButtonText doubles any "&", so the width is measured on the characters seen
    // and no doubled pair is cut apart.
    text = DisplayForm(text, width_of, room);
  }
  const bool button =
      control.kind == layout::Kind::kButton || control.kind == layout::Kind::kOptionButton;
  return button ? ButtonText(text) : text;
}

std::string ButtonText(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    shown += c;
    // "R&D" becomes "R&&D", which a button draws with a single "&".
    if (c == '&') shown += '&';
  }
  return shown;
}

std::string AboutText(std::string_view line_break) {
  std::string text;
  for (std::size_t i = 0; i < layout::kAboutText.size(); ++i) {
    // Breaks go between lines only, none at the end; an empty line of the text shows as two breaks
    // in a row.
    if (i > 0) text += line_break;
    text += layout::kAboutText[i];
  }
  return text;
}

std::vector<const layout::Control*> ControlsIn(const char* panel) {
  std::vector<const layout::Control*> controls;
  for (const layout::Control& control : layout::kControls) {
    // Names are compared by their characters, not their pointers, and nullptr is ruled out first
    // because strcmp cannot take it.
    const bool here = panel == nullptr
                          ? control.parent == nullptr
                          : control.parent != nullptr && std::strcmp(control.parent, panel) == 0;
    if (here) controls.push_back(&control);
  }
  return controls;
}

namespace {

// Puts a panel's controls where the panel itself would stand, calling itself for each panel met.
// From the table: Button1 to Button5 without Button6, then Panel1's Dir, DriveComboBox1 and
// URLlabel, then Button6, and last Panel2's Memo1. Label1 drops out, its tab being -1.
void AddInTabOrder(const char* panel, std::vector<const layout::Control*>& order) {
  std::vector<const layout::Control*> here = ControlsIn(panel);
  std::erase_if(here, [](const layout::Control* control) { return control->tab < 0; });
  std::ranges::stable_sort(here, {}, &layout::Control::tab);
  for (const layout::Control* control : here) {
    if (control->kind == layout::Kind::kPanel) {
      AddInTabOrder(control->name, order);
    } else {
      order.push_back(control);
    }
  }
}

}  // namespace

std::vector<const layout::Control*> TabOrder() {
  std::vector<const layout::Control*> order;
  AddInTabOrder(nullptr, order);
  return order;
}

bool InView(const layout::Place& place, layout::Size client) {
  // One visible pixel is enough, but touching an edge is not: a control with its top at 80 is out
  // of view in a client area 80 high and in view at 81.
  return place.width > 0 && place.height > 0 && client.width > 0 && client.height > 0 &&
         place.left < client.width && place.top < client.height && place.left + place.width > 0 &&
         place.top + place.height > 0;
}

bool ChooserInView(int client_height) { return client_height > layout::Named("Panel1").place.top; }

bool ChooserInView(const MainWindowState& state) {
  // The state holds outer sizes, so the frame comes off first: an outer height of 107 leaves 80,
  // just short of the panel's top, and 108 leaves 81, which shows it.
  return ChooserInView(
      layout::ClassicClientSize({state.WindowWidth(), state.WindowHeight()}).height);
}

}  // namespace tarnwick
