#include <windows.h>

#include <string>

#include "platform/error.h"
#include "platform/executable_location.h"
#include "platform/utf16_windows.h"

namespace tarnwick {

std::string ProcessExecutableLocation::ExecutablePath() const {
  // Paths may be longer than MAX_PATH: grow until the whole one fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      throw InputOutputError("Cannot find the program's own file: " +
                             SystemErrorText(::GetLastError()));
    }
    if (length < path.size()) {
      path.resize(length);
      return Utf8FromUtf16(path);
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace tarnwick
