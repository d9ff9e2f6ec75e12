// Reads what a running Tarnwick window shows, from outside, as a screen reader would: its
// controls by their names, with their class, text, place, whether they are visible and enabled,
// and the name and description their accessible objects give; the items of its lists; a message
// box's texts and buttons, and the window it belongs to; or the copy's progress box. Or prints
// the control table the window is made from. One JSON object per line on standard output.
// Usage: window_probe.exe window | box CAPTION | progress | table
// clang-format off
#include <windows.h>  // before the headers that build on it
#include <oleacc.h>
// clang-format on

#include <cstdio>
#include <string>
#include <vector>

#include "view/options.h"
#include "view/window_layout.h"

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
  return out;
}

std::string Json(const std::wstring& text) {
  std::string out = "\"";
  for (const char c : Utf8(text)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::wstring TextOf(HWND window) {
  const int length = static_cast<int>(::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  ::SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return name;
}

// The place relative to the parent's client area.
RECT PlaceOf(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::string Items(HWND control, bool list) {
  const UINT count_message = list ? LB_GETCOUNT : CB_GETCOUNT;
  const UINT length_message = list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN;
  const UINT text_message = list ? LB_GETTEXT : CB_GETLBTEXT;
  const int count = static_cast<int>(::SendMessageW(control, count_message, 0, 0));
  std::string out = "[";
  for (int i = 0; i < count; ++i) {
    const int length = static_cast<int>(::SendMessageW(control, length_message, i, 0));
    std::wstring text(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, L'\0');
    ::SendMessageW(control, text_message, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length < 0 ? 0 : length));
    if (i > 0) out += ",";
    out += Json(text);
  }
  return out + "]";
}

// The name and description the control's accessible object, as a screen reader gets it, gives
// of itself, as JSON: null where it gives none.
std::string AccessibleTexts(HWND control) {
  IAccessible* accessible = nullptr;
  // __uuidof, not IID_IAccessible: MinGW's oleacc import library resolves that name to code.
  if (FAILED(::AccessibleObjectFromWindow(control, OBJID_CLIENT, __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible))) ||
      accessible == nullptr) {
    return "\"name\":null,\"description\":null";
  }
  VARIANT self;
  ::VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  std::string json;
  for (const bool description : {false, true}) {
    BSTR text = nullptr;
    const HRESULT got = description ? accessible->get_accDescription(self, &text)
                                    : accessible->get_accName(self, &text);
    json += description ? ",\"description\":" : "\"name\":";
    json +=
        got == S_OK && text != nullptr ? Json(std::wstring(text, ::SysStringLen(text))) : "null";
    ::SysFreeString(text);
  }
  accessible->Release();
  return json;
}

// The control's name from the table, which the window keeps with it as an atom; "" for none.
std::wstring NameOf(HWND control) {
  const auto atom =
      static_cast<ATOM>(reinterpret_cast<UINT_PTR>(::GetPropW(control, L"TarnwickControlName")));
  wchar_t name[64] = {};
  if (atom == 0 || ::GlobalGetAtomNameW(atom, name, 64) == 0) return {};
  return name;
}

void PrintControl(HWND control, HWND top) {
  const RECT place = PlaceOf(control);
  const std::wstring window_class = ClassOf(control);
  std::printf(
      "{\"kind\":\"control\",\"control_name\":%s,\"parent_name\":%s,\"id\":%d,\"class\":%s,"
      "\"text\":%s,\"parent_id\":%d,",
      Json(NameOf(control)).c_str(),
      Json(::GetParent(control) == top ? std::wstring() : NameOf(::GetParent(control))).c_str(),
      ::GetDlgCtrlID(control), Json(window_class).c_str(), Json(TextOf(control)).c_str(),
      ::GetParent(control) == top ? 0 : ::GetDlgCtrlID(::GetParent(control)));
  std::printf(
      "\"left\":%ld,\"top\":%ld,\"width\":%ld,\"height\":%ld,\"visible\":%s,\"enabled\":%s,"
      "\"focused\":%s",
      place.left, place.top, place.right - place.left, place.bottom - place.top,
      ::IsWindowVisible(control) ? "true" : "false", ::IsWindowEnabled(control) ? "true" : "false",
      ::GetFocus() == control ? "true" : "false");
  std::printf(",%s", AccessibleTexts(control).c_str());
  if (_wcsicmp(window_class.c_str(), L"ListBox") == 0) {
    std::printf(",\"items\":%s,\"selected\":%d,\"top_index\":%d,\"item_height\":%d",
                Items(control, true).c_str(),
                static_cast<int>(::SendMessageW(control, LB_GETCURSEL, 0, 0)),
                static_cast<int>(::SendMessageW(control, LB_GETTOPINDEX, 0, 0)),
                static_cast<int>(::SendMessageW(control, LB_GETITEMHEIGHT, 0, 0)));
  } else if (_wcsicmp(window_class.c_str(), L"ComboBox") == 0) {
    std::printf(",\"items\":%s,\"selected\":%d", Items(control, false).c_str(),
                static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0)));
  }
  std::printf("}\n");
}

struct Children {
  HWND top;
  std::vector<HWND> found;
};

// Every control, in the order the window holds them: the order Tab visits them in.
BOOL CALLBACK Collect(HWND child, LPARAM children) {
  reinterpret_cast<Children*>(children)->found.push_back(child);
  return TRUE;
}

void PrintWindow(HWND top) {
  RECT outer{};
  RECT client{};
  ::GetWindowRect(top, &outer);
  ::GetClientRect(top, &client);
  POINT origin{0, 0};
  ::ClientToScreen(top, &origin);
  HWND owner = ::GetWindow(top, GW_OWNER);
  std::printf(
      "{\"kind\":\"window\",\"text\":%s,\"left\":%ld,\"top\":%ld,\"width\":%ld,\"height\":%ld,"
      "\"client_left\":%ld,\"client_top\":%ld,\"client_width\":%ld,\"client_height\":%ld,"
      "\"owner\":%s,\"foreground\":%s}\n",
      Json(TextOf(top)).c_str(), outer.left, outer.top, outer.right - outer.left,
      outer.bottom - outer.top, origin.x, origin.y, client.right, client.bottom,
      owner != nullptr ? Json(ClassOf(owner)).c_str() : "null",
      ::GetForegroundWindow() == top ? "true" : "false");
  // The keyboard focus of another program's window is its thread's: share its input state.
  const DWORD thread = ::GetWindowThreadProcessId(top, nullptr);
  const bool attached = ::AttachThreadInput(::GetCurrentThreadId(), thread, TRUE) != FALSE;
  Children children{top, {}};
  ::EnumChildWindows(top, Collect, reinterpret_cast<LPARAM>(&children));
  for (HWND child : children.found) PrintControl(child, top);
  if (attached) ::AttachThreadInput(::GetCurrentThreadId(), thread, FALSE);
}

}  // namespace

const char* KindName(tarnwick::layout::Kind kind) {
  using tarnwick::layout::Kind;
  switch (kind) {
    case Kind::kButton:
      return "button";
    case Kind::kOptionButton:
      return "option_button";
    case Kind::kTargetLabel:
      return "target_label";
    case Kind::kPanel:
      return "panel";
    case Kind::kDriveSelector:
      return "drive_selector";
    case Kind::kFolderList:
      return "folder_list";
    case Kind::kLink:
      return "link";
    case Kind::kAboutText:
      return "about_text";
  }
  return "";
}

std::string JsonOrNull(const char* text) {
  if (text == nullptr) return "null";
  return Json(std::wstring(text, text + std::char_traits<char>::length(text)));
}

// The control table the window is made from, one row a line: what the tests compare the window
// with, rather than a copy of their own. An option button is named after its option.
void PrintTable() {
  for (const tarnwick::layout::Control& control : tarnwick::layout::kControls) {
    const tarnwick::OptionRow* option = tarnwick::OptionOfControl(control.name);
    std::printf(
        "{\"kind\":\"row\",\"name\":%s,\"control\":\"%s\",\"parent\":%s,\"left\":%d,"
        "\"top\":%d,\"width\":%d,\"height\":%d,\"text\":%s,\"hint\":%s,"
        "\"accessible_name\":%s,\"tab\":%d}\n",
        JsonOrNull(control.name).c_str(), KindName(control.kind),
        JsonOrNull(control.parent).c_str(), control.place.left, control.place.top,
        control.place.width, control.place.height, JsonOrNull(control.text).c_str(),
        JsonOrNull(control.hint).c_str(),
        JsonOrNull(option != nullptr ? option->captions.as_built : control.accessible_name).c_str(),
        control.tab);
  }
}

int wmain(int argc, wchar_t** argv) {
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (argc >= 2 && std::wstring(argv[1]) == L"window") {
    HWND top = ::FindWindowW(L"TForm1", L"Hollenby Tarnwick");
    if (top == nullptr) return 1;
    PrintWindow(top);
    return 0;
  }
  if (argc >= 3 && std::wstring(argv[1]) == L"box") {
    HWND box = ::FindWindowW(L"#32770", argv[2]);
    if (box == nullptr) return 1;
    PrintWindow(box);
    return 0;
  }
  if (argc >= 2 && std::wstring(argv[1]) == L"table") {
    PrintTable();
    return 0;
  }
  if (argc >= 2 && std::wstring(argv[1]) == L"progress") {
    HWND box = ::FindWindowW(L"TarnwickCopyProgress", nullptr);
    if (box == nullptr || !::IsWindowVisible(box)) return 1;
    PrintWindow(box);
    return 0;
  }
  std::fprintf(stderr, "usage: window_probe.exe window | box CAPTION | progress | table\n");
  return 2;
}
