// The cases every window runs (support/window_cases.h), on the Windows window, in this process.
// A window needs a display: run_with_display.py runs this under Wine with an Xvfb server of its
// own.
#include "support/window_cases.h"

#include <gtest/gtest.h>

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
  // The messages the system sends for a double-click there: inside the control, or on its
  // border, which is outside its client area.
  void DoubleClick(std::string_view control, bool on_edge) override {
    HWND window = Control(control);
    RECT outer{};
    ::GetWindowRect(window, &outer);
    if (on_edge) {
      const POINT at{outer.left, outer.top};
      const LRESULT hit = ::SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
      ::SendMessageW(window, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), MAKELPARAM(at.x, at.y));
      ::SendMessageW(window, WM_NCLBUTTONUP, static_cast<WPARAM>(hit), MAKELPARAM(at.x, at.y));
      ::SendMessageW(window, WM_NCLBUTTONDBLCLK, static_cast<WPARAM>(hit), MAKELPARAM(at.x, at.y));
    } else {
      RECT client{};
      ::GetClientRect(window, &client);
      const LPARAM at = MAKELPARAM(client.right / 2, client.bottom / 2);
      ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
      ::SendMessageW(window, WM_LBUTTONUP, 0, at);
      ::SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
      ::SendMessageW(window, WM_LBUTTONUP, 0, at);
    }
    Pump(*form_);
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
