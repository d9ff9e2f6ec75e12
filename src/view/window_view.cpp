#include "view/window_view.h"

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

std::array<const char*, 4> AutoExecuteCaptions() {
  return {caption::kAutoExecute.as_built, caption::kAutoExecute.on, caption::kAutoExecute.off,
          caption::kDone};
}

std::string AutoExecuteCaption(const MainWindowState& state) {
  if (state.CopyDone()) return caption::kDone;
  if (state.AutoExecuteCaptionAsBuilt()) return caption::kAutoExecute.as_built;
  return CaptionOf(state.AutoExecute(), caption::kAutoExecute);
}

std::string AutoDeleteCaption(const MainWindowState& state) {
  return CaptionOf(state.AutoDelete(), caption::kAutoDelete);
}

std::string AutoNameCaption(const MainWindowState& state) {
  return CaptionOf(state.AutoName(), caption::kAutoName);
}

namespace {

OptionButtonView OptionView(const OptionCaptions& captions, const std::string& caption,
                            OptionState option, bool enabled = true) {
  return {ButtonText(caption), enabled, captions.as_built, option == OptionState::kOn};
}

}  // namespace

FontSize TargetFontSize(TargetFont font) {
  return font == TargetFont::kShrunk ? kTargetFontShrunk : kTargetFontAsBuilt;
}

WindowView ViewOf(const MainWindowState& state) {
  const layout::Size window_size{state.WindowWidth(), state.WindowHeight()};
  return {
      .copy = {state.SourceText(), state.CopyEnabled()},
      .auto_execute = OptionView(caption::kAutoExecute, AutoExecuteCaption(state),
                                 state.AutoExecute(), state.AutoExecuteEnabled()),
      .auto_delete = OptionView(caption::kAutoDelete, AutoDeleteCaption(state), state.AutoDelete()),
      .auto_name = OptionView(caption::kAutoName, AutoNameCaption(state), state.AutoName()),
      .target = state.TargetText(),
      .target_font = TargetFontSize(state.TargetLabelFont()),
      .target_size = {state.TargetLabelWidth(), state.TargetLabelHeight()},
      .window_size = window_size,
      .chooser_needed = ChooserInView(layout::ClassicClientSize(window_size).height),
      .chooser_folder = state.ChooserFolder(),
  };
}

std::string ButtonText(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    shown += c;
    if (c == '&') shown += '&';
  }
  return shown;
}

std::string AboutText(std::string_view line_break) {
  std::string text;
  for (std::size_t i = 0; i < layout::kAboutText.size(); ++i) {
    if (i > 0) text += line_break;
    text += layout::kAboutText[i];
  }
  return text;
}

bool InView(const layout::Place& place, layout::Size client) {
  return place.width > 0 && place.height > 0 && client.width > 0 && client.height > 0 &&
         place.left < client.width && place.top < client.height && place.left + place.width > 0 &&
         place.top + place.height > 0;
}

bool ChooserInView(int client_height) { return client_height > layout::kPanel1.place.top; }

}  // namespace tarnwick
