// Choosing the source file and the target folder, and the window's passive commands.
#pragma once

#include <string>

#include "chooser/folder_questions.h"
#include "commands/services.h"
#include "state/main_window_state.h"

namespace tarnwick {

inline constexpr const char* kOpenDialogTitle = "Select File to Copy";
inline constexpr const char* kOpenDialogFilterName = "All Files";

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

// Opens the link's caption, the maker's page; failures go unreported.
void URLlabelClick(MainWindowState& state, const Services& services);

// Hands `address` to the desktop only when it is a web address: a link's text must never
// become a command or a local file to run.
void OpenWebAddress(UrlOpener& opener, const std::string& address);

// What the folder chooser's own controls do before and around those handlers, the same in
// every window. Whatever asks a drive goes through the services' FolderQuestions, so that a
// drive that takes its time holds up no window; the chooser moves once the drive has answered.

// Drive `drive` was picked in the selector, `stepped` to with the keys while its list was
// closed or from the open list. When the choice counts (chooser/drive_folders.h), the chooser
// goes to the drive's last folder, or its root when that has gone; then DriveComboBox1Change
// follows. A drive that cannot be opened, or does not answer in time, is an error, and the
// change event does not follow.
void ChooseDrive(MainWindowState& state, const Services& services, int drive, bool stepped);

// Row `row` of the folder list was activated: a double-click runs DirDblClick first, Enter does
// not; then the chooser moves to the row's folder.
void ActivateFolder(MainWindowState& state, const Services& services, int row,
                    bool by_double_click);

// While the chooser is in view: its drives are listed (each name that must be asked of its
// drive asked for), and its folder's subfolders asked for unless they are at hand.
void KeepChooserListed(MainWindowState& state, const Services& services);

// The answer to `question` has come, or its time limit has passed (not `in_time`): the list
// shows the subfolders, the chooser moves, a drive gets its name. A folder that cannot be opened,
// or did not answer, is an error; the chooser folder and the target text stay as they were.
void FolderAnswered(MainWindowState& state, const Services& services,
                    const FolderQuestion& question, const FolderAnswer& answer);

}  // namespace tarnwick
