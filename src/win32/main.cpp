// Starts the one window and runs until it has closed. Arguments are ignored: a program with a
// window and no console has nowhere to answer them.
// clang-format off
#include <windows.h>  // before the headers that build on it
#include <commctrl.h>
// clang-format on

#include <iostream>

#include "app/program_services.h"
#include "app/unattended.h"
#include "platform/clock.h"
#include "platform/drives_windows.h"
#include "platform/event_log_windows.h"
#include "platform/executable_location.h"
#include "platform/locale_windows.h"
#include "win32/copy_progress_box.h"
#include "win32/form1.h"
#include "win32/win32_platform.h"

namespace {

// False for a start on a desktop nobody sees: a scheduled task set to run whether the user is
// logged on or not, or a service. A window there, or a message box, would wait for ever.
bool DesktopIsVisible() {
  USEROBJECTFLAGS flags = {};
  if (!::GetUserObjectInformationW(::GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof(flags),
                                   nullptr)) {
    return true;
  }
  return (flags.dwFlags & WSF_VISIBLE) != 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  using namespace tarnwick;
  const SystemClock clock;
  const ProcessExecutableLocation executable;
  const ProgramServices program(clock, UserLocaleFormats(), executable);
  if (!DesktopIsVisible()) {
    // Standard error is seen only when the task gives one; the event log always is.
    WindowsEventLog events;
    return RunWithoutWindow(program, std::cerr, &events);
  }

  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&controls);

  Win32MessageBoxes message_boxes;
  Win32OpenFileDialog open_file_dialog;
  Win32UrlOpener url_opener;
  WindowsDriveList drives;
  CopyProgressBox copy_progress(instance);
  TForm1 form1(program.For({.message_boxes = message_boxes,
                            .open_file_dialog = open_file_dialog,
                            .url_opener = url_opener,
                            .drives = drives,
                            .copy_progress = &copy_progress}),
               instance);
  message_boxes.SetOwner(form1.Window());
  open_file_dialog.SetOwner(form1.Window());
  copy_progress.SetOwner(form1.Window());
  form1.Start();
  form1.Show(show_command);

  MSG message = {};
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (form1.PreTranslate(message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return form1.Logic().ExitStatus(message.message == WM_QUIT ? static_cast<int>(message.wParam)
                                                             : 1);
}
