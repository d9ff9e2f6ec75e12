// The platform interfaces as Windows itself provides them: its message boxes, its open-file
// dialog and the shell's open action.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/desktop.h"
#include "platform/message_boxes.h"

namespace tarnwick {

// COM on the window's thread, started at its first use, not at every start of the program: the
// open dialog and the shell's open action may hand work to shell extensions, which are COM
// objects, and a screen reader reaches the window's accessible objects through it.
void StartCom();

// The MessageBoxW style for a message: its icon, OK or Yes/No, and for a question the default
// button it names. Modal to the whole program, so no window of it takes input meanwhile.
UINT MessageBoxStyle(const Message& message, bool question);

// Boxes centred on the screen, owned by no window: they can show before the window does.
class Win32MessageBoxes final : public MessageBoxes {
 public:
  void Show(const Message& message) override;
  bool Ask(const Message& message) override;
};

// The system's open dialog over the program's window. A typed name of a file that does not exist
// is accepted; the process's current folder, which is the chooser's, stays where it is.
class Win32OpenFileDialog final : public OpenFileDialog {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }
  std::optional<std::string> ChooseFile(const OpenFileRequest& request) override;

 private:
  HWND owner_ = nullptr;
};

// The filter the dialog gets: the one entry, named, that matches every file.
std::wstring OpenDialogFilter(const std::string& filter_name);

class Win32UrlOpener final : public UrlOpener {
 public:
  void OpenUrl(const std::string& address) override;
};

}  // namespace tarnwick
