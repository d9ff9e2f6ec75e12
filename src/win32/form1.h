// The one window, TForm1, made of the standard Windows controls: it renders the state record
// and turns the user's actions into handler calls.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/form_logic.h"
#include "chooser/drive_folders.h"
#include "chooser/folder_list.h"
#include "commands/services.h"
#include "state/main_window_state.h"
#include "view/window_layout.h"

namespace tarnwick {

class TForm1 final : private StateView {
 public:
  // Builds the window and its controls, hidden. `services` must outlive the window.
  TForm1(const Services& services, HINSTANCE instance);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND Window() const { return window_; }
  MainWindowState& State() { return form_.State(); }

  // FormCreate, before the window is shown; its message boxes show before the window does.
  void Start();
  void Show(int show_command);

  // Keys the window handles before its controls see them: Tab and arrows move the focus, Enter
  // presses the focused button or opens the selected folder. True when `message` was taken.
  bool PreTranslate(MSG& message);

 private:
  struct Placed {
    HWND control;
    layout::Place place;          // at 96 dots per inch, relative to its parent
    const layout::Place* parent;  // the panel it sits in; nullptr for the window
  };

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
  static LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                    DWORD_PTR form);
  static LRESULT CALLBACK MemoProc(HWND memo, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                   DWORD_PTR form);
  static LRESULT CALLBACK LinkProc(HWND link, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                   DWORD_PTR form);
  LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
  void OnCommand(int id, int code, HWND control);
  LRESULT OnControlColor(HDC dc, HWND control, UINT message, WPARAM w, LPARAM l);
  void OnDrawItem(const DRAWITEMSTRUCT& item);
  void OnMeasureItem(MEASUREITEMSTRUCT& item);
  void OnDpiChanged(UINT dpi, const RECT& suggested);

  HWND MakeControl(const wchar_t* window_class, const std::wstring& text, DWORD style,
                   DWORD extended_style, const layout::Control& control, int id, HWND parent,
                   const layout::Place* parent_place);
  void BuildControls();
  // The chooser and the about text sit below the collapsed window; they are made when the
  // window first grows, which keeps start-up as quick and small as a bare window's.
  void BuildLowerControls();
  // Hints wait until the window has shown: the tooltip control is not needed for its first
  // paint, and making it costs as much as several buttons.
  void AddHint(HWND control, const char* hint);
  void AddWaitingHints();
  void MakeFonts();
  void ApplyFonts();
  void PlaceControls();
  void ShowOnlyWhatIsInView();
  void SizeLinkToItsText();

  // Runs one handler to completion through the error guard, then shows the new state.
  void Handle(const Handler& handler);
  // The same around anything that runs handlers on the form (its start-up).
  void HandleRun(const std::function<void()>& run);
  void Render();
  void RenderTarget();
  void RenderChooser();
  void RepaintTargetNow() override;
  void ChooseDrive(int index);
  void ActivateFolder(int row, bool by_double_click);

  int Scaled(int value) const { return ::MulDiv(value, static_cast<int>(dpi_), 96); }
  SIZE OuterSize() const;  // at 96 dots per inch

  FormLogic form_;
  MainWindowState& state_;
  HINSTANCE instance_;
  HWND window_ = nullptr;
  UINT dpi_ = 96;
  int applied_width_ = 0;  // the outer size last set from the state, at 96 dots per inch
  int applied_height_ = 0;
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
  HWND drive_combo_box1_ = nullptr;
  HWND dir_ = nullptr;
  HWND url_label_ = nullptr;
  HWND memo1_ = nullptr;
  HWND tooltip_ = nullptr;
  bool shown_ = false;  // the window has shown: hints go to the tooltip control at once
  std::vector<std::pair<HWND, const char*>> waiting_hints_;
  std::vector<Placed> placed_;

  HFONT window_font_ = nullptr;
  HFONT target_font_ = nullptr;
  HFONT about_font_ = nullptr;
  HFONT link_font_ = nullptr;
  HBRUSH target_brush_ = nullptr;
  HBRUSH about_brush_ = nullptr;
  HBRUSH link_brush_ = nullptr;
  HICON folder_icon_ = nullptr;
  HICON open_folder_icon_ = nullptr;
  std::map<UINT, HICON> drive_icons_;  // by drive type

  FolderList folder_list_{std::string()};
  std::string shown_folder_;
  std::optional<DriveFolders> drive_folders_;
};

}  // namespace tarnwick
