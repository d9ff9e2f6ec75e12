// The copy button: compose the destination, show it, copy, report, and for a move delete the
// source.
#pragma once

#include <string>

#include "commands/services.h"
#include "state/main_window_state.h"

namespace tarnwick {

namespace copy_message {
inline constexpr const char* kInformationCaption = "Information";
inline constexpr const char* kWarningCaption = "Warning";
inline constexpr const char* kFileNotFound = "File to copy not found";
inline constexpr const char* kCouldNotBeCopied = " could not be copied.";
inline constexpr const char* kCouldNotBeDeleted = " could not be deleted.";
inline constexpr const char* kNotConfirmed =
    " was copied, but the copy may not have reached the disk.";
inline constexpr const char* kIncomplete =
    " could not be copied, and the file at the destination is left incomplete.";
}  // namespace copy_message

void Button1Click(MainWindowState& state, const Services& services);

// Button1Click for callers that need the outcome: true when the copy completed. The state's
// LastCopy() says what became of it.
bool CopyCommand(MainWindowState& state, const Services& services);

// Copies and reports the outcome itself; true when the copy completed.
bool CopySourceToTarget(MainWindowState& state, const Services& services, const std::string& source,
                        const std::string& destination);

}  // namespace tarnwick
