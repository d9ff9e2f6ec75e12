// The one window, TForm1, made of the standard Windows controls: it makes its controls by
// walking the control table (view/window_layout.h), shows the view of the state, and turns each
// control's notifications into the actions the table names.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/form_logic.h"
#include "commands/services.h"
#include "view/window_view.h"
#include "win32/accessible_names.h"
#include "win32/control_placer.h"
#include "win32/directory_list.h"
#include "win32/drive_selector.h"

namespace tarnwick {

// The window property under which each control keeps its name from the table (a global atom),
// so that a probe from outside finds the controls by name.
inline constexpr wchar_t kControlNameProperty[] = L"TarnwickControlName";

class TForm1 final : private TargetPainter {
 public:
  // Builds the window and its controls, hidden. `services` must outlive the window.
  TForm1(const Services& services, HINSTANCE instance);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND Window() const { return window_; }
  MainWindowState& State() { return form_.State(); }
  FormLogic& Logic() { return form_; }
  const FormLogic& Logic() const { return form_; }

  // The control made for the table's row named `name`; nullptr while it has not been made.
  HWND Control(std::string_view name) const;

  // FormCreate, before the window is shown; its message boxes show before the window does.
  void Start();
  void Show(int show_command);

  // Keys the window handles before its controls see them: Tab and arrows move the focus, Enter
  // raises the focused control's action. True when `message` was taken.
  bool PreTranslate(MSG& message);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
  static LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                    DWORD_PTR form);
  static LRESULT CALLBACK MemoProc(HWND memo, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                   DWORD_PTR form);
  static LRESULT CALLBACK LinkProc(HWND link, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                   DWORD_PTR form);
  void CreateMainWindow();
  LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
  void OnCommand(int id, UINT code);
  void OnSize();
  void OnActivate(WPARAM w);
  LRESULT OnControlColor(HDC dc, HWND control, UINT message, WPARAM w, LPARAM l);
  void OnDrawItem(const DRAWITEMSTRUCT& item);
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  void PaintPanel(HWND panel, int row);

  // Makes the controls of the window itself, or those in the panels (the chooser and the about
  // text below the collapsed window, made when they first come into view).
  void MakeControls(bool in_panels);
  HWND Make(int row);
  // Puts the controls of each parent in the order Tab visits them: the order of a window's
  // controls is that order.
  void OrderForTab();
  // Hints wait until the window has shown: the tooltip control is not needed for its first
  // paint, and making it costs as much as several buttons.
  void AddHint(HWND control, const char* hint);
  void AddWaitingHints();
  void MakeFonts();
  HFONT FontOf(int row) const;
  void SizeLinkToItsText(HWND link);
  void ForgetNames();

  // The window's size as the logic knows it: the outer size its client area has on the classic
  // frame, at 96 dots per inch.
  layout::Size OuterSize() const;
  // The outer size, at the window's dots per inch, that gives the client area of the classic
  // outer size `classic_outer` on this system's frame.
  SIZE FramedSize(layout::Size classic_outer) const;
  // Gives the window the outer size `outer` (its own when none), moved as far as needed to lie
  // whole in its monitor's work area.
  void PlaceOnScreen(std::optional<SIZE> outer = std::nullopt);
  void Handle(Action action, int item = -1);
  void Apply(const AfterAction& after);
  void ShowView(const WindowView& view);
  void ShowTarget(HWND label, const WindowView& view);
  void ShowChooser(const ChooserView& chooser);
  void PaintTargetNow() override;
  // The table's row of a control of this window; -1 for none.
  int RowOf(HWND control) const;
  static int IdOf(int row);

  FormLogic form_;
  HINSTANCE instance_;
  ControlPlacer placer_;
  HWND window_ = nullptr;
  std::optional<FontSize> applied_target_font_;
  HWND last_focus_ = nullptr;
  bool polling_ = false;  // drives have questions to answer
  bool applying_ = false;

  std::array<HWND, layout::kControlCount> controls_{};
  std::unique_ptr<DirectoryList> dir_;
  std::unique_ptr<DriveSelector> drive_selector_;
  AccessibleNames accessible_names_;
  HWND tooltip_ = nullptr;
  bool shown_ = false;  // the window has shown: hints go to the tooltip control at once
  std::vector<std::pair<HWND, const char*>> waiting_hints_;

  HFONT window_font_ = nullptr;
  HFONT target_font_ = nullptr;
  HFONT about_font_ = nullptr;
  HFONT link_font_ = nullptr;
  HBRUSH target_brush_ = nullptr;
  HBRUSH about_brush_ = nullptr;
  HBRUSH link_brush_ = nullptr;
};

}  // namespace tarnwick
