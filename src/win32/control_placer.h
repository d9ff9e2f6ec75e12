// Where the Windows window's controls stand: the layout table's places, at 96 dots per inch,
// scaled to the window's own dots per inch here and nowhere else.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "view/window_layout.h"

namespace tarnwick {

// `value` pixels at 96 dots per inch, at `dpi`.
int Scaled(int value, UINT dpi);
// Pixels at `dpi`, as pixels at 96 dots per inch.
int Unscaled(int value, UINT dpi);

class ControlPlacer {
 public:
  explicit ControlPlacer(HINSTANCE instance) : instance_(instance) {}

  UINT Dpi() const { return dpi_; }
  void SetDpi(UINT dpi) { dpi_ = dpi; }
  int Scaled(int value) const { return ::tarnwick::Scaled(value, dpi_); }

  // Makes the table's control `control` in `parent` (the window, or the panel the table puts it
  // in) at its place; `extra_height` more below it (a drop-down's list).
  HWND Make(const wchar_t* window_class, const std::wstring& text, DWORD style,
            DWORD extended_style, const layout::Control& control, int id, HWND parent,
            int extra_height = 0);

  // A placed control takes another size: the target label the state's, the link its text's.
  void Resize(HWND control, layout::Size size);
  layout::Size SizeOf(HWND control) const;

  // Every control to its place at the window's dots per inch, after they have changed.
  void PlaceAll() const;
  std::vector<HWND> Controls() const;

  // Hides what is out of the client area and shows what is in it (view/window_view.h); the
  // keyboard focus leaves a control that went out of view.
  void ShowOnlyWhatIsInView(HWND window) const;

  // The window's client area, at 96 dots per inch.
  layout::Size ClientSize(HWND window) const;

 private:
  struct Placed {
    HWND control;
    layout::Place place;  // at 96 dots per inch, relative to its parent
    layout::Place panel;  // the place of the panel it sits in; none for the window
    int extra_height;
  };

  HINSTANCE instance_;
  UINT dpi_ = 96;
  std::vector<Placed> placed_;
};

}  // namespace tarnwick
