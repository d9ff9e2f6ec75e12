#include "platform/late_bound_windows.h"

namespace tarnwick {

FARPROC LateBoundFunction(const wchar_t* dll, const char* name) {
  // Only from the system folder: never a DLL of that name planted beside the executable.
  HMODULE module = ::LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return module != nullptr ? ::GetProcAddress(module, name) : nullptr;
}

}  // namespace tarnwick
