#include "commands/selection.h"

#include <algorithm>
#include <cctype>

#include "chooser/chooser_folder.h"

namespace tarnwick {

namespace {

bool IsWebAddress(const std::string& address) {
  std::string scheme = address.substr(0, address.find(':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return (scheme == "http" || scheme == "https") && address.find("://") == scheme.size();
}

}  // namespace

void Button2Click(MainWindowState& state, const Services& services) {
  if (auto chosen = services.open_file_dialog.ChooseFile(state.OpenDialog())) {
    state.SetSourceText(std::move(*chosen));
  }
  state.SetCopyEnabled(true);
}

void Button3Click(MainWindowState& state, const Services&) {
  state.SetWindowHeight(kExpandedWindowHeight);
}

void DriveComboBox1Change(MainWindowState& state, const Services&) {
  state.SetTargetText(state.ChooserFolder());
}

void DirDblClick(MainWindowState& state, const Services&) {
  state.SetTargetText(state.ChooserFolder());
  state.ShrinkTargetFontIfLong();
}

void Panel2DblClick(MainWindowState& state, const Services&) {
  state.SetWindowHeight(kCollapsedWindowHeight);
}

void Label1DblClick(MainWindowState& state, const Services&) {
  state.SetTargetLabelFont(TargetFont::kShrunk);
}

void URLlabelClick(MainWindowState&, const Services& services) {
  OpenWebAddress(services.url_opener, kProjectPage);
}

void OpenWebAddress(UrlOpener& opener, const std::string& address) {
  if (IsWebAddress(address)) opener.OpenUrl(address);
}

void ChooseDrive(MainWindowState& state, const Services& services, const std::string& folder) {
  MoveChooserFolder(state, folder);  // a failure skips the change event
  DriveComboBox1Change(state, services);
}

void ActivateFolder(MainWindowState& state, const Services& services, const std::string& folder,
                    bool by_double_click) {
  if (by_double_click) DirDblClick(state, services);
  MoveChooserFolder(state, folder);
}

}  // namespace tarnwick
