// Choosing the source file and the target folder, and the window's passive commands.
#pragma once

#include <string>

#include "platform/desktop.h"
#include "state/main_window_state.h"

namespace tarnwick {

inline constexpr const char* kOpenDialogTitle = "Select File to Copy";
inline constexpr const char* kOpenDialogFilterName = "All Files";

// "From": the chosen file becomes the source; confirmed or not, copying is enabled again.
void Button2Click(MainWindowState& state, OpenFileDialog& dialog, const OpenFileRequest& request);

// "To": expands the window to show the folder chooser.
void Button3Click(MainWindowState& state);

// After the drive selector has moved the chooser: the target is the whole folder path.
void DriveComboBox1Change(MainWindowState& state);

// Before the directory list acts on a double-click: the target is the folder shown until now.
void DirDblClick(MainWindowState& state);

// Double-clicks on the about text or its panel collapse the window.
void Panel2DblClick(MainWindowState& state);
void Memo1DblClick(MainWindowState& state);

// Double-click on the target label: the small font, whatever the text's length.
void Label1DblClick(MainWindowState& state);

// Opens the link's address, which must be a web address; failures go unreported.
void URLlabelClick(UrlOpener& opener, const std::string& address);

}  // namespace tarnwick
