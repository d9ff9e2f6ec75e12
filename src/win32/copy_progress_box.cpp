/*
 * Shows a progress box and handles window messages between the blocks of a copy. CopyStarted
 * resets the state, and BlockCopied asks the pacing whether a step is due; if so, it makes the box
 * when there is none, moves the bar and empties the message queue. Cancelling only sets a flag in
 * BoxProc, which BlockCopied reports to the copier by returning false. The box itself stays until
 * CopyFinished or the destructor closes it.
 */
#include "win32/copy_progress_box.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/utf16_windows.h"
#include "version.h"
#include "view/window_layout.h"
#include "win32/control_placer.h"

namespace tarnwick {

namespace {

constexpr wchar_t kBoxClass[] = L"TarnwickCopyProgress";
constexpr int kBarId = 100;

// The box's client area and its parts, at 96 dots per inch.
constexpr int kBoxWidth = 300;
constexpr int kBoxHeight = 104;
// Left, top, right and bottom, not width and height: the text runs from 12 to 288, which leaves a
// margin of 12 on both sides of a box 300 wide.
constexpr RECT kTextPlace{12, 12, 288, 30};
constexpr RECT kBarPlace{12, 34, 288, 52};
constexpr RECT kCancelPlace{206, 66, 288, 92};

// Keyboard and mouse messages, those on a window's frame included. Painting and timers are not
// among them, so PumpMessages lets them through to every window.
bool IsUserInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

// Counts from the start of the system, so setting the clock during a copy does not disturb the
// pacing.
std::int64_t Milliseconds() { return static_cast<std::int64_t>(::GetTickCount64()); }

}  // namespace

CopyProgressBox::CopyProgressBox(HINSTANCE instance, ProgressPacing::Timing timing)
    : instance_(instance), pacing_(timing) {}

CopyProgressBox::~CopyProgressBox() {
  // The box goes first, because its controls still use the font.
  CloseBox();
  if (font_ != nullptr) ::DeleteObject(font_);
}

void CopyProgressBox::CopyStarted(std::uint64_t total_bytes) {
  // A cancel from the last copy must not stop this one. No box is made yet, so a copy that ends
  // before the first step shows none.
  cancelled_ = false;
  pacing_.Started(total_bytes, Milliseconds());
}

bool CopyProgressBox::BlockCopied(std::uint64_t bytes_so_far) {
  const std::optional<int> step = pacing_.BlockCopied(bytes_so_far, Milliseconds);
  // No step is due: messages wait, and the answer is the flag as the last pumping left it.
  if (!step) return !cancelled_;
  // If the box cannot be made, the copy goes on without it and the next step tries again.
  if (box_ == nullptr) ShowBox();
  ::SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(*step), 0);
  PumpMessages();
  return !cancelled_;
}

void CopyProgressBox::CopyFinished() { CloseBox(); }

void CopyProgressBox::ShowBox() {
  // A window class is registered once in a process, so the result is shared by all later boxes.
  static const bool registered = [this] {
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = BoxProc;
    window_class.hInstance = instance_;
    window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = kBoxClass;
    return ::RegisterClassExW(&window_class) != 0;
  }();
  if (!registered) return;

  const UINT dpi = owner_ != nullptr ? ::GetDpiForWindow(owner_) : ::GetDpiForSystem();
  // Made with the first box and kept for later ones; the destructor deletes it.
  if (font_ == nullptr) {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    ::SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi);
    font_ = ::CreateFontIndirectW(&metrics.lfMessageFont);
  }
  constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  // Starts as the client area and is then grown by the caption and frame, so that the parts fit
  // inside.
  RECT outer{0, 0, Scaled(kBoxWidth, dpi), Scaled(kBoxHeight, dpi)};
  ::AdjustWindowRectExForDpi(&outer, kStyle, FALSE, WS_EX_DLGMODALFRAME, dpi);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  // Centred over the window it belongs to.
  RECT over{};
  if (owner_ == nullptr || !::GetWindowRect(owner_, &over)) {
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
  }
  // Over a window from 100 to 900, a box 300 wide starts at 100 + (800 - 300) / 2 = 350.
  const int left = over.left + (over.right - over.left - width) / 2;
  const int top = over.top + (over.bottom - over.top - height) / 2;

  // The last argument hands this object to BoxProc, which stores it at WM_NCCREATE.
  box_ = ::CreateWindowExW(WS_EX_DLGMODALFRAME, kBoxClass, Utf16FromUtf8(kApplicationTitle).c_str(),
                           kStyle, left, top, width, height, owner_, nullptr, instance_, this);
  if (box_ == nullptr) return;
  MakeControl(L"STATIC", Utf16FromUtf8(layout::kCopyingText).c_str(), SS_LEFT | SS_NOPREFIX,
              kTextPlace, 0, dpi);
  bar_ = MakeControl(PROGRESS_CLASSW, L"", 0, kBarPlace, kBarId, dpi);
  ::SendMessageW(bar_, PBM_SETRANGE32, 0, kProgressSteps);
  // With the id IDCANCEL, a click and the Escape key reach BoxProc as the same command.
  HWND cancel = MakeControl(L"BUTTON", Utf16FromUtf8(layout::kCancelText).c_str(),
                            WS_TABSTOP | BS_DEFPUSHBUTTON, kCancelPlace, IDCANCEL, dpi);

  // Only the box takes input while it shows, as with any dialog that stands over a window.
  if (owner_ != nullptr) owner_was_enabled_ = !::EnableWindow(owner_, FALSE);
  ::ShowWindow(box_, SW_SHOW);
  ::SetFocus(cancel);
  ::UpdateWindow(box_);
}

HWND CopyProgressBox::MakeControl(const wchar_t* window_class, const wchar_t* text, DWORD style,
                                  RECT place, int id, UINT dpi) {
  // Needs `box_` and `font_` to be set already, as ShowBox does before its first call.
  HWND control = ::CreateWindowExW(
      0, window_class, text, WS_CHILD | WS_VISIBLE | style, Scaled(place.left, dpi),
      Scaled(place.top, dpi), Scaled(place.right - place.left, dpi),
      Scaled(place.bottom - place.top, dpi), box_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  return control;
}

void CopyProgressBox::CloseBox() {
  // Makes closing twice harmless, as when the destructor runs after CopyFinished.
  if (box_ == nullptr) return;
  // The window takes input again before the box goes, so that it, not another program, becomes
  // the active window.
  if (owner_ != nullptr && owner_was_enabled_) ::EnableWindow(owner_, TRUE);
  // The flag is set only if the owner took input before the box came, so an owner that was already
  // disabled stays so.
  owner_was_enabled_ = false;
  ::DestroyWindow(box_);
  box_ = nullptr;
  bar_ = nullptr;
}

void CopyProgressBox::PumpMessages() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // Taking WM_QUIT off the queue would lose it, so it is posted again. The loop must end at
    // once, or it would fetch the same message for ever.
    if (message.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(message.wParam));  // for the main loop to see
      return;
    }
    // Input for any window but the box is dropped: no other action may start meanwhile.
    if (IsUserInput(message.message) &&
        (box_ == nullptr || (message.hwnd != box_ && !::IsChild(box_, message.hwnd)))) {
      continue;
    }
    if (box_ != nullptr && ::IsDialogMessageW(box_, &message)) continue;  // Tab, Escape, Enter
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

LRESULT CALLBACK CopyProgressBox::BoxProc(HWND box, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
    ::SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // Null for messages that arrive before WM_NCCREATE, hence the checks below.
  auto* self = reinterpret_cast<CopyProgressBox*>(::GetWindowLongPtrW(box, GWLP_USERDATA));
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(w) == IDCANCEL && self != nullptr) self->cancelled_ = true;  // button or Escape
      return 0;
    // Not passed on, because the default handling would destroy the window while `box_` still
    // refers to it.
    case WM_CLOSE:
      if (self != nullptr) self->cancelled_ = true;  // the box closes when the copy has stopped
      return 0;
    default:
      return ::DefWindowProcW(box, message, w, l);
  }
}

}  // namespace tarnwick
