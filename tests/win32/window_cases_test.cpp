// The cases every window runs (support/window_cases.h), on the Windows window, in this process.
// A window needs a display: run_with_display.py runs this under Wine with an Xvfb server of its
// own.
#include "support/window_cases.h"

#include <gtest/gtest.h>

// clang-format off
#include <windows.h>  // before the headers that build on it
#include <commctrl.h>
// clang-format on

#include <chrono>
#include <memory>
#include <thread>

#include "platform/utf16_windows.h"
#include "win32/form1.h"

namespace tarnwick {
namespace {

// Delivers what is waiting for the window, as its message loop would.
void Pump(TForm1& form) {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (form.PreTranslate(message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

class Win32Window final : public testing::WindowDriver {
 public:
  void Open(const Services& services) override {
    form_ = std::make_unique<TForm1>(services, ::GetModuleHandleW(nullptr));
    form_->Start();
    form_->Show(SW_SHOWNORMAL);
    Pump(*form_);
  }
  void Discard() override { form_.reset(); }

  void Click(std::string_view control) override {
    HWND button = Control(control);
    ::SendMessageW(button, BM_CLICK, 0, 0);
    Pump(*form_);
  }
  // The mouse double-clicks there, as the system takes a person's: it finds the control under
  // the pointer and asks it what part of it that is.
  void DoubleClick(std::string_view control, bool on_edge) override {
    RECT outer{};
    ::GetWindowRect(Control(control), &outer);
    const POINT at = on_edge
                         ? POINT{outer.left, (outer.top + outer.bottom) / 2}
                         : POINT{(outer.left + outer.right) / 2, (outer.top + outer.bottom) / 2};
    ::SetCursorPos(at.x, at.y);
    Pump(*form_);
    for (int click = 0; click < 2; ++click) {
      INPUT press[2] = {};
      press[0].type = press[1].type = INPUT_MOUSE;
      press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
      press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
      ::SendInput(2, press, sizeof(INPUT));
      for (int i = 0; i < 5; ++i) {
        ::Sleep(10);
        Pump(*form_);
      }
    }
  }
  void Settle() override {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (form_->Logic().Waiting() && std::chrono::steady_clock::now() < deadline) {
      Pump(*form_);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(form_->Logic().Waiting());
    Pump(*form_);
  }

  // The key goes through the window's message loop, as a person's does.
  void Press(std::string_view control, Key key) override {
    HWND window = Control(control);
    ::SetFocus(window);
    const WPARAM code = key == Key::kEnter ? VK_RETURN : VK_ESCAPE;
    const UINT scan = ::MapVirtualKeyW(static_cast<UINT>(code), MAPVK_VK_TO_VSC);
    ::PostMessageW(window, WM_KEYDOWN, code, static_cast<LPARAM>(1 | (scan << 16)));
    ::PostMessageW(window, WM_KEYUP, code,
                   static_cast<LPARAM>(1 | (scan << 16) | (1u << 30) | (1u << 31)));
    Pump(*form_);
  }

  std::string Text(std::string_view control) override {
    HWND window = Control(control);
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return Utf8FromUtf16(text);
  }
  layout::Size ClientSize() override {
    RECT client{};
    ::GetClientRect(form_->Window(), &client);
    return {client.right, client.bottom};
  }
  Font FontOf(std::string_view control) override {
    HWND window = Control(control);
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    LOGFONTW asked{};
    ::GetObjectW(font, sizeof(asked), &asked);
    HDC dc = ::GetDC(window);
    const HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRICW found{};
    ::GetTextMetricsW(dc, &found);
    ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    return {asked.lfWeight >= FW_BOLD, found.tmWeight >= FW_BOLD,
            asked.lfHeight < 0 ? static_cast<int>(-asked.lfHeight)
                               : static_cast<int>(found.tmHeight - found.tmInternalLeading)};
  }

 private:
  HWND Control(std::string_view control) {
    HWND window = form_->Control(control);
    EXPECT_NE(window, nullptr) << control;
    return window;
  }

  std::unique_ptr<TForm1> form_;
};

// The hints, which the test of the real window cannot read from outside: each control's is the
// table's, shown as a tooltip when the mouse rests on it.
TEST(Win32WindowTest, HintsComeFromTheTable) {
  testing::ScriptedWorld world;
  TForm1 form(world.services, ::GetModuleHandleW(nullptr));
  form.Start();
  form.Show(SW_SHOWNORMAL);
  ::SendMessageW(form.Control("Button3"), BM_CLICK, 0, 0);
  Pump(form);
  HWND tooltips = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND window, LPARAM found) {
        wchar_t name[64] = {};
        ::GetClassNameW(window, name, 64);
        if (std::wstring(name) == TOOLTIPS_CLASSW) *reinterpret_cast<HWND*>(found) = window;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&tooltips));
  ASSERT_NE(tooltips, nullptr);
  for (const layout::Control& control : layout::kControls) {
    HWND made = form.Control(control.name);
    ASSERT_NE(made, nullptr) << control.name;
    wchar_t text[256] = {};
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = ::GetParent(made);
    tool.uId = reinterpret_cast<UINT_PTR>(made);
    tool.lpszText = text;
    const bool has_hint =
        ::SendMessageW(tooltips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE;
    EXPECT_EQ(has_hint, *control.hint != '\0') << control.name;
    if (has_hint) {
      EXPECT_EQ(Utf8FromUtf16(text), control.hint) << control.name;
    }
  }
}

class Win32WindowCaseTest : public ::testing::TestWithParam<testing::WindowCase> {};

TEST_P(Win32WindowCaseTest, AsEveryWindowDoes) {
  testing::ScriptedWorld world;
  Win32Window window;
  GetParam().run(window, world);
}

INSTANTIATE_TEST_SUITE_P(Cases, Win32WindowCaseTest, ::testing::ValuesIn(testing::kWindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
