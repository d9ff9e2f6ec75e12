// System functions needed only on demand (the open dialog, the link, the folder chooser's
// icons, the user's application data folder), taken from their DLLs at first use. Linked the
// usual way, those DLLs (the shell's, the common dialogs', COM's) would load with every start
// of the program and more than double the memory and time a start costs.
#pragma once

#include <windows.h>

namespace tarnwick {

// `name` from the system DLL `dll`, or nullptr when the system has no such function.
FARPROC LateBoundFunction(const wchar_t* dll, const char* name);

template <typename Function>
Function* LateBound(const wchar_t* dll, const char* name) {
  return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(LateBoundFunction(dll, name)));
}

}  // namespace tarnwick
