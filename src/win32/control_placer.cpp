/*
 * Makes the window's child controls and keeps them at their places as the size and dots per inch
 * change. Make records each control's unscaled place, and later moves start from that record, so
 * rounding does not add up. Resize updates the record too, which lets a later PlaceAll keep the
 * new size. SetDpi moves nothing by itself: PlaceAll has to follow it.
 */
#include "win32/control_placer.h"

#include "view/window_view.h"

namespace tarnwick {

// MulDiv rounds to the nearest whole number: 5 at 144 dots per inch is 7.5 and gives 8, which
// Unscaled turns back from 5.33 into 5.
int Scaled(int value, UINT dpi) { return ::MulDiv(value, static_cast<int>(dpi), 96); }

int Unscaled(int value, UINT dpi) { return ::MulDiv(value, 96, static_cast<int>(dpi)); }

HWND ControlPlacer::Make(const wchar_t* window_class, const std::wstring& text, DWORD style,
                         DWORD extended_style, const layout::Control& control, int id, HWND parent,
                         int extra_height) {
  const layout::Place& place = control.place;
  HWND made = ::CreateWindowExW(
      extended_style, window_class, text.c_str(), WS_CHILD | WS_VISIBLE | style, Scaled(place.left),
      Scaled(place.top), Scaled(place.width), Scaled(place.height + extra_height), parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  // Kept because a place is relative to its panel, while the view test needs it relative to the
  // window.
  const layout::Place panel =
      control.parent != nullptr ? layout::Named(control.parent).place : layout::Place{0, 0, 0, 0};
  placed_.push_back({made, place, panel, extra_height});
  return made;
}

void ControlPlacer::Resize(HWND control, layout::Size size) {
  for (Placed& placed : placed_) {
    if (placed.control != control) continue;
    placed.place.width = size.width;
    placed.place.height = size.height;
    ::SetWindowPos(control, nullptr, 0, 0, Scaled(size.width),
                   Scaled(size.height + placed.extra_height),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// The recorded size, without the extra height; zero by zero for a control not made here.
layout::Size ControlPlacer::SizeOf(HWND control) const {
  for (const Placed& placed : placed_) {
    if (placed.control == control) return {placed.place.width, placed.place.height};
  }
  return {0, 0};
}

void ControlPlacer::PlaceAll() const {
  for (const Placed& placed : placed_) {
    ::SetWindowPos(placed.control, nullptr, Scaled(placed.place.left), Scaled(placed.place.top),
                   Scaled(placed.place.width), Scaled(placed.place.height + placed.extra_height),
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

std::vector<HWND> ControlPlacer::Controls() const {
  std::vector<HWND> controls;
  for (const Placed& placed : placed_) controls.push_back(placed.control);
  return controls;
}

void ControlPlacer::ShowOnlyWhatIsInView(HWND window) const {
  const layout::Size client = ClientSize(window);
  for (const Placed& placed : placed_) {
    layout::Place place = placed.place;
    // A control at 8 in a panel at 12 stands at 20 in the window.
    place.left += placed.panel.left;
    place.top += placed.panel.top;
    const bool in_view = InView(place, client);
    // Reads the control's own style bit. IsWindowVisible would also be false for a shown control
    // in a hidden panel, and ShowWindow would then be called needlessly.
    const bool visible = (::GetWindowLongPtrW(placed.control, GWL_STYLE) & WS_VISIBLE) != 0;
    if (in_view != visible) ::ShowWindow(placed.control, in_view ? SW_SHOWNA : SW_HIDE);
  }
  HWND focus = ::GetFocus();
  // Here the parents do count: a control in a panel just hidden must lose the focus as well.
  if (focus != nullptr && focus != window && !::IsWindowVisible(focus)) {
    HWND next = ::GetNextDlgTabItem(window, nullptr, FALSE);
    ::SetFocus(next != nullptr ? next : window);
  }
}

layout::Size ControlPlacer::ClientSize(HWND window) const {
  RECT client{};
  ::GetClientRect(window, &client);
  // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
  return {Unscaled(client.right, dpi_), Unscaled(client.bottom, dpi_)};
}

}  // namespace tarnwick
