#include "commands/selection.h"

#include <algorithm>
#include <cctype>

namespace tarnwick {

namespace {

bool IsWebAddress(const std::string& address) {
  std::string scheme = address.substr(0, address.find(':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return (scheme == "http" || scheme == "https") && address.find("://") == scheme.size();
}

}  // namespace

void Button2Click(MainWindowState& state, OpenFileDialog& dialog, const OpenFileRequest& request) {
  if (auto chosen = dialog.ChooseFile(request)) state.SetSourceText(std::move(*chosen));
  state.SetCopyEnabled(true);
}

void Button3Click(MainWindowState& state) { state.SetWindowHeight(kExpandedWindowHeight); }

void DriveComboBox1Change(MainWindowState& state) { state.SetTargetText(state.ChooserFolder()); }

void DirDblClick(MainWindowState& state) {
  state.SetTargetText(state.ChooserFolder());
  state.ShrinkTargetFontIfLong();
}

void Panel2DblClick(MainWindowState& state) { state.SetWindowHeight(kCollapsedWindowHeight); }

void Memo1DblClick(MainWindowState& state) { state.SetWindowHeight(kCollapsedWindowHeight); }

void Label1DblClick(MainWindowState& state) { state.SetTargetFontSize(kTargetFontShrunk); }

void URLlabelClick(UrlOpener& opener, const std::string& address) {
  // Only a web address: the label's text must never become a command or a local file to run.
  if (IsWebAddress(address)) opener.OpenUrl(address);
}

}  // namespace tarnwick
