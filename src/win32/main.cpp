// Starts the one window and runs until it has closed. Arguments are ignored: a program with a
// window and no console has nowhere to answer them.
// clang-format off
#include <windows.h>  // before the headers that build on it
#include <commctrl.h>
// clang-format on

#include <algorithm>
#include <iostream>

#include "app/unattended.h"
#include "platform/clock.h"
#include "platform/drives_windows.h"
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
  if (!DesktopIsVisible())
    return RunWithoutWindow(clock, UserLocaleFormats(), executable, std::cerr);

  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&controls);

  int status = 0;
  {
    Win32MessageBoxes message_boxes;
    Win32OpenFileDialog open_file_dialog;
    Win32UrlOpener url_opener;
    WindowsDriveList drives;
    CopyProgressBox copy_progress(instance);
    const Services services{.message_boxes = message_boxes,
                            .open_file_dialog = open_file_dialog,
                            .url_opener = url_opener,
                            .clock = clock,
                            .locale = UserLocaleFormats(),
                            .executable = executable,
                            .drives = drives,
                            .copy_progress = &copy_progress};
    TForm1 form1(services, instance);
    open_file_dialog.SetOwner(form1.Window());
    copy_progress.SetOwner(form1.Window());
    form1.Start();
    const int startup_status = StartupExitStatus(form1.State(), executable);
    form1.Show(show_command);

    MSG message = {};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (form1.PreTranslate(message)) continue;
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    const int loop_status = message.message == WM_QUIT ? static_cast<int>(message.wParam) : 1;
    status = std::max(loop_status, startup_status);
  }
  return status;
}
