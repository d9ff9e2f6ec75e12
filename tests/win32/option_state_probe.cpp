// Reads the option buttons of a running Tarnwick window as a screen reader does, through the
// accessible object of each (AccessibleObjectFromWindow): its name, role and state. Or watches
// for the changes of state a screen reader is told of, printing each button as it is then, until
// COUNT have come and half a second more has passed, or for MILLISECONDS at most. One JSON object
// per line on standard output.
// Usage: option_state_probe.exe states | watch COUNT MILLISECONDS
// clang-format off
#include <windows.h>  // before the headers that build on it
#include <oleacc.h>
// clang-format on

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "view/options.h"

namespace {

std::string Utf8(const wchar_t* text, int length) {
  if (length <= 0) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

// The names and texts here are the program's own: letters, digits, blanks and ':'.
std::string Json(const std::string& text) { return "\"" + text + "\""; }

// The control's name from the table, which the window keeps with it as an atom; "" for none.
std::string NameOf(HWND control) {
  const auto atom =
      static_cast<ATOM>(reinterpret_cast<UINT_PTR>(::GetPropW(control, L"TarnwickControlName")));
  wchar_t name[64] = {};
  const UINT length = atom == 0 ? 0 : ::GlobalGetAtomNameW(atom, name, 64);
  return Utf8(name, static_cast<int>(length));
}

bool IsOptionButton(HWND control) { return tarnwick::OptionOfControl(NameOf(control)) != nullptr; }

// The button as its accessible object gives it, as JSON.
void Print(HWND button) {
  wchar_t face[128] = {};
  const int face_length = ::GetWindowTextW(button, face, 128);
  std::string json =
      "{\"control_name\":" + Json(NameOf(button)) + ",\"text\":" + Json(Utf8(face, face_length));
  IAccessible* accessible = nullptr;
  // __uuidof, not IID_IAccessible: MinGW's oleacc import library resolves that name to code.
  if (SUCCEEDED(::AccessibleObjectFromWindow(button, OBJID_CLIENT, __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&accessible))) &&
      accessible != nullptr) {
    VARIANT self;
    ::VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    if (accessible->get_accName(self, &name) == S_OK && name != nullptr) {
      json += ",\"name\":" + Json(Utf8(name, static_cast<int>(::SysStringLen(name))));
    }
    ::SysFreeString(name);
    VARIANT role;
    ::VariantInit(&role);
    if (accessible->get_accRole(self, &role) == S_OK && role.vt == VT_I4) {
      json += ",\"role\":" + std::to_string(role.lVal);
    }
    VARIANT state;
    ::VariantInit(&state);
    if (accessible->get_accState(self, &state) == S_OK && state.vt == VT_I4) {
      json += ",\"state\":" + std::to_string(state.lVal) +
              ",\"checked\":" + ((state.lVal & STATE_SYSTEM_CHECKED) != 0 ? "true" : "false");
    }
    accessible->Release();
  }
  std::printf("%s}\n", json.c_str());
  std::fflush(stdout);
}

BOOL CALLBACK PrintOptionButton(HWND child, LPARAM) {
  if (IsOptionButton(child)) Print(child);
  return TRUE;
}

int told = 0;

void CALLBACK StateChanged(HWINEVENTHOOK, DWORD, HWND control, LONG object, LONG child, DWORD,
                           DWORD) {
  if (object == OBJID_CLIENT && child == CHILDID_SELF && IsOptionButton(control)) {
    ++told;
    std::printf("{\"kind\":\"state_changed\",\"control_name\":%s}\n",
                Json(NameOf(control)).c_str());
    Print(control);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  HWND top = ::FindWindowW(L"TForm1", L"Hollenby Tarnwick");
  if (top == nullptr) return 1;
  if (argc == 2 && std::wstring(argv[1]) == L"states") {
    ::EnumChildWindows(top, PrintOptionButton, 0);
    return 0;
  }
  if (argc == 4 && std::wstring(argv[1]) == L"watch") {
    DWORD process = 0;
    ::GetWindowThreadProcessId(top, &process);
    HWINEVENTHOOK hook =
        ::SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE, nullptr, StateChanged,
                          process, 0, WINEVENT_OUTOFCONTEXT);
    if (hook == nullptr) return 1;
    std::printf("{\"kind\":\"watching\"}\n");
    std::fflush(stdout);
    const int count = static_cast<int>(std::wcstol(argv[2], nullptr, 10));
    ULONGLONG end = ::GetTickCount64() + std::wcstoul(argv[3], nullptr, 10);
    bool counted = false;
    for (ULONGLONG now = ::GetTickCount64(); now < end; now = ::GetTickCount64()) {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
      MSG message;
      while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
      if (!counted && told >= count) {
        counted = true;  // a change told twice comes in this time too
        end = std::min(end, ::GetTickCount64() + 500);
      }
    }
    ::UnhookWinEvent(hook);
    return 0;
  }
  std::fprintf(stderr, "usage: option_state_probe.exe states | watch COUNT MILLISECONDS\n");
  return 2;
}
