// The one window, TForm1, made of the standard Windows controls: it shows the view of the state
// and turns the user's actions into actions of the logic.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/form_logic.h"
#include "commands/actions.h"
#include "commands/services.h"
#include "view/window_view.h"
#include "win32/accessible_names.h"
#include "win32/control_placer.h"
#include "win32/directory_list.h"
#include "win32/drive_selector.h"

namespace tarnwick {

class TForm1 final : private TargetPainter {
 public:
  // Builds the window and its controls, hidden. `services` must outlive the window.
  TForm1(const Services& services, HINSTANCE instance);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND Window() const { return window_; }
  MainWindowState& State() { return form_.State(); }
  const FormLogic& Logic() const { return form_; }

  // FormCreate, before the window is shown; its message boxes show before the window does.
  void Start();
  void Show(int show_command);

  // Keys the window handles before its controls see them: Tab and arrows move the focus, Enter
  // presses the focused button or opens the selected folder. True when `message` was taken.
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
  void PaintPanel(HWND panel);

  HWND Make(const wchar_t* window_class, const std::wstring& text, DWORD style,
            DWORD extended_style, const layout::Control& control, int id,
            const layout::Control* panel = nullptr);
  void BuildControls();
  // The chooser and the about text sit below the collapsed window; they are made when it first
  // comes into view.
  void BuildLowerControls();
  // Hints wait until the window has shown: the tooltip control is not needed for its first
  // paint, and making it costs as much as several buttons.
  void AddHint(HWND control, const char* hint);
  void AddWaitingHints();
  void MakeFonts();
  void ApplyFonts();
  void SizeLinkToItsText();

  // The window's size as the logic knows it: the outer size its client area has on the classic
  // frame, at 96 dots per inch.
  layout::Size OuterSize() const;
  // The outer size, at the window's dots per inch, that gives the client area of the classic
  // outer size `classic_outer` on this system's frame.
  SIZE FramedSize(layout::Size classic_outer) const;
  void Handle(Action action, const std::string& folder = {});
  void Apply(const AfterAction& after);
  void ShowView(const WindowView& view);
  void ShowTarget(const WindowView& view);
  void ShowChooser(const std::string& folder);
  void PaintTargetNow() override;
  void OpenFolder(int row, bool by_double_click);

  FormLogic form_;
  HINSTANCE instance_;
  ControlPlacer placer_;
  HWND window_ = nullptr;
  std::optional<FontSize> applied_target_font_;
  HWND last_focus_ = nullptr;

  HWND button1_ = nullptr;
  HWND button2_ = nullptr;
  HWND button3_ = nullptr;
  HWND button4_ = nullptr;
  HWND button5_ = nullptr;
  HWND button6_ = nullptr;
  HWND label1_ = nullptr;
  HWND panel1_ = nullptr;
  HWND panel2_ = nullptr;
  HWND url_label_ = nullptr;
  HWND memo1_ = nullptr;
  std::unique_ptr<DirectoryList> dir_;
  std::unique_ptr<DriveSelector> drive_combo_box1_;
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
