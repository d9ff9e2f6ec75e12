/*
 * Shows message boxes, the open-file dialog and web addresses through Windows, turning UTF-8 into
 * UTF-16 on the way in and a chosen path back on the way out. The dialog and the shell's open
 * action start COM first and look their functions up at run time, giving up quietly when one is
 * not there; message boxes need neither.
 */
#include "win32/win32_platform.h"

#include <commdlg.h>
#include <objbase.h>
#include <shellapi.h>

#include <vector>

#include "platform/late_bound_windows.h"
#include "platform/utf16_windows.h"

namespace tarnwick {

namespace {

UINT IconStyle(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kInformation:
      return MB_ICONINFORMATION;
    case MessageIcon::kWarning:
      return MB_ICONWARNING;
    case MessageIcon::kError:
      return MB_ICONERROR;
    case MessageIcon::kQuestion:
      return MB_ICONQUESTION;
  }
  // Reached only by a value outside the enumeration: the box then has no icon.
  return 0;
}

// Room for any path the system can name.
constexpr DWORD kPathRoom = 32768;

}  // namespace

void StartCom() {
  // The static runs the start once, on the thread that calls first; later calls do nothing, even
  // after a failure, which is not reported.
  static const bool started = [] {
    auto* initialize = LateBound<decltype(::CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    return initialize != nullptr &&
           SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
  }();
  (void)started;
}

// An unowned warning question with default answer No gets the warning icon, MB_TASKMODAL,
// MB_SETFOREGROUND, MB_YESNO and MB_DEFBUTTON2.
UINT MessageBoxStyle(const Message& message, bool question, bool owned) {
  UINT style = IconStyle(message.icon) | (owned ? MB_APPLMODAL : MB_TASKMODAL) | MB_SETFOREGROUND;
  if (!question) return style | MB_OK;
  style |= MB_YESNO;
  return message.default_answer == Answer::kNo ? style | MB_DEFBUTTON2 : style | MB_DEFBUTTON1;
}

int Win32MessageBoxes::Run(const Message& message, bool question) const {
  // A hidden owner counts as none, and the style below follows the same choice, so owner and
  // modality agree.
  HWND owner = owner_ != nullptr && ::IsWindowVisible(owner_) ? owner_ : nullptr;
  return ::MessageBoxW(owner, Utf16FromUtf8(message.text).c_str(),
                       Utf16FromUtf8(message.caption).c_str(),
                       MessageBoxStyle(message, question, owner != nullptr));
}

void Win32MessageBoxes::Show(const Message& message) { Run(message, false); }

// Anything but Yes is a no, including the 0 of a box that could not be shown.
bool Win32MessageBoxes::Ask(const Message& message) { return Run(message, true) == IDYES; }

// Name and pattern each end in a null, and a further null closes the list: "All" becomes All,
// null, *.*, null, null. The nulls are appended as single characters because a literal's own
// terminator would not be copied.
std::wstring OpenDialogFilter(const std::string& filter_name) {
  std::wstring filter = Utf16FromUtf8(filter_name);
  filter += L'\0';
  filter += L"*.*";
  filter += L'\0';
  return filter;  // the string's own terminator ends the list
}

// Empty when the user cancels and also when the dialog fails or cannot be found. The struct only
// borrows pointers, so the strings and the buffer must live until the call returns.
std::optional<std::string> Win32OpenFileDialog::ChooseFile(const OpenFileRequest& request) {
  const std::wstring filter = OpenDialogFilter(request.filter_name);
  const std::wstring title = Utf16FromUtf8(request.title);
  const std::wstring initial_folder = Utf16FromUtf8(request.initial_folder);
  // The dialog reads this buffer too, as the name to start with; zeroed, it offers none.
  std::vector<wchar_t> file(kPathRoom, L'\0');
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner_;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = kPathRoom;
  dialog.lpstrInitialDir = initial_folder.empty() ? nullptr : initial_folder.c_str();
  dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
  // No "must exist" flags: a typed name is taken as it is, and the copy says when it is missing.
  // The chooser's folder is the process's current folder, which the dialog must not move.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  StartCom();
  static auto* const get_open_file_name =
      LateBound<decltype(::GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
  if (get_open_file_name == nullptr || !get_open_file_name(&dialog)) return std::nullopt;
  return Utf8FromUtf16(file.data());
}

void Win32UrlOpener::OpenUrl(const std::string& address) {
  StartCom();
  static auto* const shell_execute =
      LateBound<decltype(::ShellExecuteW)>(L"shell32.dll", "ShellExecuteW");
  if (shell_execute == nullptr) return;
  // The result is dropped, so an address that does not open gives no message.
  shell_execute(nullptr, L"open", Utf16FromUtf8(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace tarnwick
