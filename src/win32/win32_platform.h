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
// button it names. A box `owned` by the window keeps that window from taking input meanwhile;
// one that stands alone (before the window shows) keeps every window of the program from it.
UINT MessageBoxStyle(const Message& message, bool question, bool owned);

// Boxes centred on the screen. Once the program's window shows, each box belongs to it: it
// stays above the window, has no taskbar button of its own, and when it closes the window is
// active again with the focus where it was. Before the window shows (the start-up's boxes) a
// box stands alone, with a taskbar button of its own, so that it cannot be lost.
class Win32MessageBoxes final : public MessageBoxes {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }
  void Show(const Message& message) override;
  bool Ask(const Message& message) override;

 private:
  int Run(const Message& message, bool question) const;

  HWND owner_ = nullptr;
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
