// Choosing the source file and the target folder, and the window's passive commands.
#pragma once

#include <string>

#include "commands/services.h"
#include "state/main_window_state.h"

namespace tarnwick {

inline constexpr const char* kOpenDialogTitle = "Select File to Copy";
inline constexpr const char* kOpenDialogFilterName = "All Files";

// The maker's page, where updates are published: the link label's text.
inline constexpr const char* kProjectPage = "https://tw.example";

// "From": the chosen file becomes the source; confirmed or not, copying is enabled again.
void Button2Click(MainWindowState& state, const Services& services);

// "To": expands the window to show the folder chooser.
void Button3Click(MainWindowState& state, const Services& services);

// After the drive selector has moved the chooser: the target is the whole folder path.
void DriveComboBox1Change(MainWindowState& state, const Services& services);

// Before the directory list acts on a double-click: the target is the folder shown until now.
void DirDblClick(MainWindowState& state, const Services& services);

// A double-click on the about text or its panel collapses the window.
void Panel2DblClick(MainWindowState& state, const Services& services);

// Double-click on the target label: the small font, whatever the text's length.
void Label1DblClick(MainWindowState& state, const Services& services);

// Opens the link's address; failures go unreported.
void URLlabelClick(MainWindowState& state, const Services& services);

// Hands `address` to the desktop only when it is a web address: a link's text must never
// become a command or a local file to run.
void OpenWebAddress(UrlOpener& opener, const std::string& address);

// What the folder chooser's own controls do before and around those handlers, the same in
// every window:

// A drive was picked: the chooser moves to `folder` (its remembered folder), then the change
// event follows. A folder that cannot be opened raises, and the event does not follow.
void ChooseDrive(MainWindowState& state, const Services& services, const std::string& folder);

// An item of the directory list was activated: a double-click runs DirDblClick first, Enter
// does not; then the chooser moves to the item's folder.
void ActivateFolder(MainWindowState& state, const Services& services, const std::string& folder,
                    bool by_double_click);

}  // namespace tarnwick
