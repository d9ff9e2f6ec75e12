/*
 * Starts the helper program with its standard input and output tied to two pipes, and sends it the
 * job as text. The same input pipe later carries the "g" from Go, which the helper reads only
 * after ReadJob has taken the job's last line. If a pipe or the start fails, the process handle
 * stays null and the other methods answer from that.
 */
#include <windows.h>

#include <sstream>

#include "platform/executable_location.h"
#include "platform/path_text.h"
#include "platform/utf16_windows.h"
#include "support/other_process.h"

namespace tarnwick::testing {

struct OtherProcess::Native {
  HANDLE process = nullptr;
  HANDLE to_child = nullptr;    // its standard input: the job, then "go"
  HANDLE from_child = nullptr;  // its standard output: "ready"
};

namespace {

void CloseIfOpen(HANDLE& handle) {
  if (handle != nullptr) ::CloseHandle(handle);
  handle = nullptr;
}

}  // namespace

OtherProcess::OtherProcess(const OtherProcessJob& job) : native_(std::make_unique<Native>()) {
  // Pipe ends are made inheritable so that the child can get its two. The parent's two have that
  // taken away before the start; a child holding a copy of its own input's write end would never
  // see that input end.
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE child_in = nullptr;
  HANDLE child_out = nullptr;
  if (!::CreatePipe(&child_in, &native_->to_child, &inherited, 0)) return;
  if (!::CreatePipe(&native_->from_child, &child_out, &inherited, 0)) {
    ::CloseHandle(child_in);
    return;
  }
  ::SetHandleInformation(native_->to_child, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(native_->from_child, HANDLE_FLAG_INHERIT, 0);

  const std::string helper =
      FolderPart(ProcessExecutableLocation().ExecutablePath()) + "tarnwick_test_helper.exe";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = child_in;
  startup.hStdOutput = child_out;
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started{};
  // CreateProcessW may write into its command line, so it gets a modifiable buffer; the quotes
  // keep a folder name with spaces in one argument.
  std::wstring command_line = L"\"" + Utf16FromUtf8(helper) + L"\"";
  if (::CreateProcessW(Utf16FromUtf8(helper).c_str(), command_line.data(), nullptr, nullptr, TRUE,
                       CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started)) {
    native_->process = started.hProcess;
    ::CloseHandle(started.hThread);
  }
  // Only the child holds its ends now, so its end shows as the end of the pipe.
  ::CloseHandle(child_in);
  ::CloseHandle(child_out);
  if (native_->process == nullptr) return;

  std::ostringstream text;
  WriteJob(text, job);
  const std::string bytes = text.str();
  DWORD written = 0;
  ::WriteFile(native_->to_child, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

OtherProcess::~OtherProcess() {
  Kill();
  CloseIfOpen(native_->to_child);
  CloseIfOpen(native_->from_child);
  CloseIfOpen(native_->process);
}

bool OtherProcess::WaitUntilReady() {
  char told = 0;
  DWORD got = 0;
  // Blocks until a byte comes. If the helper ends first, the pipe breaks, ReadFile fails and the
  // answer is false.
  return native_->process != nullptr && ::ReadFile(native_->from_child, &told, 1, &got, nullptr) &&
         got == 1 && told == 'r';
}

void OtherProcess::Go() {
  DWORD written = 0;
  ::WriteFile(native_->to_child, "g", 1, &written, nullptr);
}

int OtherProcess::Wait() {
  // The handle stays open until the destructor, so the exit status can be asked for again; -1
  // means no process was started.
  if (native_->process == nullptr) return -1;
  ::WaitForSingleObject(native_->process, INFINITE);
  DWORD status = 0;
  ::GetExitCodeProcess(native_->process, &status);
  return static_cast<int>(status);
}

bool OtherProcess::Kill() {
  // A wait of 0 only polls: WAIT_TIMEOUT means the process still runs, and one that ended by
  // itself is not reported as killed.
  if (native_->process == nullptr || ::WaitForSingleObject(native_->process, 0) != WAIT_TIMEOUT) {
    return false;
  }
  // 128 + 9, the number the POSIX Wait gives for a child ended by SIGKILL.
  constexpr UINT kKilled = 137;
  // TerminateProcess returns before the process is gone; the wait after it lets its handles close
  // before a test looks at the files.
  const bool killed = ::TerminateProcess(native_->process, kKilled) != 0;
  ::WaitForSingleObject(native_->process, INFINITE);
  return killed;
}

}  // namespace tarnwick::testing
