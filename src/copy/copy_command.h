// The copy button: compose the destination, show it, copy, report, and for a move delete the
// source.
#pragma once

#include <string>

#include "copy/byte_copy.h"
#include "platform/platform.h"
#include "state/main_window_state.h"

namespace tarnwick {

namespace copy_message {
inline constexpr const char* kInformationCaption = "Information";
inline constexpr const char* kWarningCaption = "Warning";
inline constexpr const char* kFileNotFound = "File to copy not found";
inline constexpr const char* kCouldNotBeCopied = " could not be copied.";
inline constexpr const char* kCouldNotBeDeleted = " could not be deleted.";
}  // namespace copy_message

class CopyCommand {
 public:
  CopyCommand(MainWindowState& state, const Platform& platform)
      : state_(state), platform_(platform) {}

  void Button1Click();

  // Copies and reports the outcome itself; true when the copy completed.
  bool CopySourceToTarget(const std::string& source, const std::string& destination);

  void SetBlockWriterForTesting(BlockWriter writer) { write_block_ = writer; }

 private:
  void Warn(const std::string& text);

  MainWindowState& state_;
  Platform platform_;
  BlockWriter write_block_ = nullptr;
};

}  // namespace tarnwick
