// Starts the one window and runs until it has closed; on a desktop nobody sees, runs the
// scheduled copy without one. The command line is Linux's: --settings FILE names the job's file.
// clang-format off
#include <windows.h>  // before the headers that build on it
#include <commctrl.h>
// clang-format on

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program_services.h"
#include "app/unattended.h"
#include "platform/clock.h"
#include "platform/drives_windows.h"
#include "platform/event_log_windows.h"
#include "platform/executable_location.h"
#include "platform/locale_windows.h"
#include "platform/utf16_windows.h"
#include "version.h"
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

// True when the process was given a stream there (a console, a pipe, a file): a program without
// a console usually has none.
bool HasStream(DWORD which) {
  const HANDLE handle = ::GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// The arguments, in UTF-8, as the C runtime split them.
tarnwick::CommandLine ParsedCommandLine() {
  std::vector<std::string> arguments;
  for (int i = 1; i < __argc; ++i) arguments.push_back(tarnwick::Utf8FromUtf16(__wargv[i]));
  return tarnwick::ParseCommandLine(
      std::vector<std::string_view>(arguments.begin(), arguments.end()));
}

// --help, --version and usage errors: on the streams the program was given; where it has none,
// in a box on a desktop someone sees. A usage error nobody sees goes to the event log too, as a
// run without a window's messages do.
int ShowReply(const tarnwick::CommandLineReply& reply, const tarnwick::CommandLine& command_line,
              bool desktop_visible) {
  using namespace tarnwick;
  const bool error = !reply.err.empty();
  const std::string text = error ? reply.err : reply.out;
  if (error && !desktop_visible) {
    WindowsEventLog().Report(EventType::kError, text.substr(0, text.find_last_not_of('\n') + 1));
  }
  if (HasStream(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE)) {
    if (const auto status = AnswerCommandLine(command_line)) return *status;
  } else if (desktop_visible) {
    ::MessageBoxW(nullptr, Utf16FromUtf8(text).c_str(), Utf16FromUtf8(kApplicationTitle).c_str(),
                  MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
  }
  return reply.status;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  using namespace tarnwick;
  const ProcessExecutableLocation executable;
  const CommandLine command_line = ParsedCommandLine();
  if (const auto reply = ReplyTo(command_line, executable)) {
    return ShowReply(*reply, command_line, DesktopIsVisible());
  }
  const SystemClock clock;
  const ProgramServices program(clock, UserLocaleFormats(), executable, command_line.settings_file);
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
