// Starts a program on a desktop nobody sees, as Task Scheduler starts a task set to run whether
// the user is logged on or not, waits for it and ends with its exit status.
// Usage: run_unseen.exe PROGRAM [ARGUMENT...]
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: run_unseen.exe PROGRAM [ARGUMENT...]\n");
    return 100;
  }
  // A window station of its own, not the interactive WinSta0.
  HWINSTA station = ::CreateWindowStationW(L"TarnwickUnseen", 0, WINSTA_ALL_ACCESS, nullptr);
  if (station == nullptr) {
    std::fprintf(stderr, "run_unseen: no window station (%lu)\n", ::GetLastError());
    return 101;
  }
  HWINSTA own = ::GetProcessWindowStation();
  ::SetProcessWindowStation(station);
  HDESK desktop = ::CreateDesktopW(L"Default", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  ::SetProcessWindowStation(own);
  if (desktop == nullptr) {
    std::fprintf(stderr, "run_unseen: no desktop (%lu)\n", ::GetLastError());
    return 102;
  }

  std::wstring desktop_name = L"TarnwickUnseen\\Default";
  // Each argument quoted, as the program's C runtime splits them again (none ends in "\").
  std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
  for (int i = 2; i < argc; ++i) command += L" \"" + std::wstring(argv[i]) + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.lpDesktop = desktop_name.data();
  PROCESS_INFORMATION process = {};
  if (!::CreateProcessW(argv[1], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    std::fprintf(stderr, "run_unseen: cannot start the program (%lu)\n", ::GetLastError());
    return 103;
  }
  // A program that waits for input nobody can give is stopped here, not by the test's timeout.
  if (::WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
    ::TerminateProcess(process.hProcess, 104);
    std::fprintf(stderr, "run_unseen: the program did not end within 60 s\n");
    return 104;
  }
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);
  return static_cast<int>(status);
}
