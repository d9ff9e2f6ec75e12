/*
 * Puts the form's state on screen as a native window and feeds what the user does back into it.
 * Messages reach OnMessage, from the window itself or passed on by the panels, and become actions
 * for Handle; form_ runs them and Apply shows the resulting view. The handles sit in controls_
 * under their row in the layout table, and a control's identifier is that row plus 101. Controls
 * inside panels wait until a view needs the chooser. PreTranslate must see messages before they
 * are dispatched, or Enter, Escape and Tab lose their meaning here.
 */
#include "win32/form1.h"

#include <commctrl.h>

#include <algorithm>
#include <string_view>

#include "platform/utf16_windows.h"
#include "version.h"
#include "view/display_form.h"
#include "view/on_screen.h"
#include "view/options.h"

namespace tarnwick {

namespace {

constexpr wchar_t kWindowClass[] = L"TForm1";
constexpr UINT kAddHintsMessage = WM_APP + 1;
// While drives have questions out, the window asks this often whether their answers have come.
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMilliseconds = 40;

// Control identifiers: the table's row after this; above IDOK and IDCANCEL, which the dialog
// keys send.
constexpr int kFirstControlId = 101;

// Clipping the children keeps the window's background from being painted over its controls.
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;
constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON;
// The panels hold controls of their own: Tab goes into them, and what their controls report
// goes on to the window.
constexpr DWORD kPanel = SS_NOTIFY | WS_CLIPCHILDREN;

// What a push button's frame and focus mark leave its caption.
constexpr int kButtonCaptionMargin = 8;

// The table writes colors as 0xRRGGBB, while a COLORREF has red in its lowest byte: 0x112233
// becomes 0x332211.
COLORREF ColorOf(unsigned rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

std::wstring Wide(std::string_view text) { return Utf16FromUtf8(text); }

const layout::Control& Row(int row) { return layout::kControls[static_cast<std::size_t>(row)]; }

// Compares before it sets, because setting even the same text repaints the control, and ShowView
// comes through here for every view it shows.
void SetText(HWND control, const std::wstring& text) {
  const int length = ::GetWindowTextLengthW(control);
  // One character more than the text, for the null that GetWindowTextW writes; the resize below
  // takes it off again so that the comparison is fair.
  std::wstring current(static_cast<std::size_t>(length) + 1, L'\0');
  ::GetWindowTextW(control, current.data(), length + 1);
  current.resize(static_cast<std::size_t>(length));
  if (current != text) ::SetWindowTextW(control, text.c_str());
}

void SetFont(HWND control, HFONT font, bool redraw = false) {
  ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? TRUE : FALSE);
}

// The width of a text in `font`, as the display form of a path measures it.
TextWidth WidthIn(HWND control, HFONT font) {
  // The function returned holds bare handles, so it may be called only while the control and the
  // font exist. The earlier font goes back into the device context before that is released.
  return [control, font](std::string_view text) {
    const std::wstring wide = Wide(text);
    HDC dc = ::GetDC(control);
    const HGDIOBJ old = ::SelectObject(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return static_cast<int>(size.cx);
  };
}

HFONT MakeFont(int height, int weight, bool underline, const char* family) {
  return ::CreateFontW(height, 0, 0, 0, weight, FALSE, underline ? TRUE : FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, Wide(family).c_str());
}

// Leaves the handle null, so releasing it again does nothing and FontOf can tell that there is no
// font.
void ReleaseFont(HFONT& font) {
  if (font != nullptr) ::DeleteObject(font);
  font = nullptr;
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
  window_class.hIconSm = static_cast<HICON>(
      ::LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                   ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // A window class takes a system color as its index plus one, cast to a brush; such a brush is
  // never deleted.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kWindowClass;
  ::RegisterClassExW(&window_class);
}

bool IsButton(const layout::Control& control) {
  return control.kind == layout::Kind::kButton || control.kind == layout::Kind::kOptionButton;
}

}  // namespace

TForm1::TForm1(const Services& services, HINSTANCE instance)
    : form_(services, this), instance_(instance), placer_(instance) {
  // A static's initializer runs once, so a second form would not register the class again, which
  // would fail. It has to come before CreateMainWindow, which names the class.
  static const bool registered = (RegisterWindowClass(instance, WindowProc), true);
  (void)registered;
  // The order matters from here on. The fonts are sized by the dpi of the window, so the window
  // comes first, and Make hands the fonts to the controls, so they come before those.
  CreateMainWindow();
  target_brush_ = ::CreateSolidBrush(ColorOf(layout::kTargetColors.background));
  about_brush_ = ::CreateSolidBrush(ColorOf(layout::kAboutColors.background));
  link_brush_ = ::CreateSolidBrush(ColorOf(layout::kLinkColors.background));
  MakeFonts();
  MakeControls(/*in_panels=*/false);
  ShowView(form_.View());  // the captions as built, which start-up's boxes show behind them
}

TForm1::~TForm1() {
  if (window_ != nullptr) {
    // With the user data cleared, WindowProc gives the messages of the destruction to the default
    // procedure, and no handler runs on a form that is going away. WM_DESTROY then does not forget
    // the names, so it is done here, while the controls still exist.
    ForgetNames();
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
  }
  // The icons, fonts and brushes go after the window, since a control still alive could draw with
  // them.
  dir_.reset();
  drive_selector_.reset();
  for (HFONT* font : {&window_font_, &target_font_, &about_font_, &link_font_}) ReleaseFont(*font);
  for (HBRUSH brush : {target_brush_, about_brush_, link_brush_}) ::DeleteObject(brush);
}

int TForm1::IdOf(int row) { return kFirstControlId + row; }

// Null means either that the table has no such name or that the control is not made yet.
HWND TForm1::Control(std::string_view name) const {
  const int row = layout::IndexOf(name);
  return row < 0 ? nullptr : controls_[static_cast<std::size_t>(row)];
}

int TForm1::RowOf(HWND control) const {
  // Controls not made yet are null in controls_, so a search for a null handle would find the
  // first of them and give a wrong row.
  if (control == nullptr) return -1;
  const auto found = std::ranges::find(controls_, control);
  return found == controls_.end() ? -1 : static_cast<int>(found - controls_.begin());
}

void TForm1::CreateMainWindow() {
  // Which monitor the window lands on is known only once it exists, so the system's dpi serves for
  // its first size and the window's own replaces it afterwards.
  placer_.SetDpi(::GetDpiForSystem());
  const SIZE outer = FramedSize(form_.View().window_size);
  window_ =
      ::CreateWindowExW(kWindowExStyle, kWindowClass, Wide(kApplicationTitle).c_str(), kWindowStyle,
                        placer_.Scaled(layout::kWindowLeft), placer_.Scaled(layout::kWindowTop),
                        outer.cx, outer.cy, nullptr, nullptr, instance_, this);
  placer_.SetDpi(::GetDpiForWindow(window_));
}

// Without `outer` the window keeps its size and is only moved, or shrunk, as KeptInside finds
// necessary on the nearest monitor.
void TForm1::PlaceOnScreen(std::optional<SIZE> outer) {
  RECT now{};
  ::GetWindowRect(window_, &now);
  const layout::Place was{now.left, now.top, now.right - now.left, now.bottom - now.top};
  layout::Place place{was.left, was.top, outer ? outer->cx : was.width,
                      outer ? outer->cy : was.height};
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (::IsIconic(window_) || ::IsZoomed(window_)) {
    flags |= SWP_NOMOVE;  // the system places a minimized or maximized window
  } else if (::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor)) {
    // A work area need not start at zero. On a second monitor running from 1920 to 3840, left is
    // 1920 and the width is 3840 - 1920 = 1920.
    const RECT& work = monitor.rcWork;
    place =
        KeptInside(place, {work.left, work.top, work.right - work.left, work.bottom - work.top});
  }
  // Nothing to change means no SetWindowPos, and so no needless round of size messages.
  if (place == was) return;
  ::SetWindowPos(window_, nullptr, place.left, place.top, place.width, place.height, flags);
}

SIZE TForm1::FramedSize(layout::Size classic_outer) const {
  // The state's sizes are outer sizes on the classic frame: the client area they leave is the
  // one every frame shows, and the system's own frame (thicker on Windows 10 and 11) goes
  // around it.
  const layout::Size client = layout::ClassicClientSize(classic_outer);
  RECT outer{0, 0, placer_.Scaled(client.width), placer_.Scaled(client.height)};
  ::AdjustWindowRectExForDpi(&outer, kWindowStyle, FALSE, kWindowExStyle, placer_.Dpi());
  // The call moves the edges outward from zero, so left and top become negative. With borders of 8
  // pixels a client width of 400 turns into -8 to 408, which is 416.
  return {outer.right - outer.left, outer.bottom - outer.top};
}

// The way back from FramedSize: form_ is told sizes in the table's classic terms, whatever frame
// the system draws, so a size it asks for and a size it is told can be compared.
layout::Size TForm1::OuterSize() const {
  return layout::ClassicOuterSize(placer_.ClientSize(window_));
}

void TForm1::MakeFonts() {
  for (HFONT* font : {&window_font_, &about_font_, &link_font_, &target_font_}) ReleaseFont(*font);
  // Forgetting which target font was applied makes the next ShowTarget build it again, even when
  // the view asks for the same one, because its height in pixels depends on the dpi.
  applied_target_font_.reset();
  // A negative height asks CreateFontW for the height of the characters themselves; a positive one
  // would include the leading above them and give smaller letters.
  const auto pixels = [this](int size) { return -placer_.Scaled(size); };
  window_font_ =
      MakeFont(pixels(layout::kWindowFontPixels), FW_NORMAL, false, layout::kWindowFontFamily);
  about_font_ =
      MakeFont(pixels(layout::kAboutFontPixels), FW_NORMAL, false, layout::kAboutFontFamily);
  link_font_ =
      MakeFont(pixels(layout::kLinkFontPixels), FW_NORMAL, true, layout::kWindowFontFamily);
}

HFONT TForm1::FontOf(int row) const {
  switch (Row(row).kind) {
    case layout::Kind::kLink:
      return link_font_;
    case layout::Kind::kAboutText:
      return about_font_;
    case layout::Kind::kTargetLabel:
      // There is no target font until ShowTarget has made the first one, nor between MakeFonts and
      // the next ShowTarget.
      return target_font_ != nullptr ? target_font_ : window_font_;
    default:
      return window_font_;
  }
}

// May be called again and again: rows already filled are skipped, and the Tab order and visibility
// are redone only if something was made. Make looks a parent up by name among the controls that
// exist, so a panel has to be made before what it holds.
void TForm1::MakeControls(bool in_panels) {
  bool made = false;
  for (int row = 0; row < layout::kControlCount; ++row) {
    if ((Row(row).parent != nullptr) != in_panels || controls_[static_cast<std::size_t>(row)]) {
      continue;
    }
    controls_[static_cast<std::size_t>(row)] = Make(row);
    made = true;
  }
  if (!made) return;
  OrderForTab();
  placer_.ShowOnlyWhatIsInView(window_);
}

HWND TForm1::Make(int row) {
  const layout::Control& control = Row(row);
  HWND parent = control.parent != nullptr ? Control(control.parent) : window_;
  const int id = IdOf(row);
  const std::wstring text =
      control.caption == layout::Caption::kText ? Wide(control.text) : std::wstring();
  HWND made = nullptr;
  switch (control.kind) {
    case layout::Kind::kButton:
    case layout::Kind::kOptionButton:
      made = placer_.Make(L"BUTTON", text, kButton, 0, control, id, parent);
      break;
    case layout::Kind::kTargetLabel:
      made = placer_.Make(L"STATIC", text, SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX | SS_NOTIFY, 0,
                          control, id, parent);
      break;
    case layout::Kind::kPanel:
      // Its caption is painted, covered by its controls: no screen reader is told it.
      made = placer_.Make(L"STATIC", L"", kPanel, WS_EX_CONTROLPARENT, control, id, parent);
      ::SetWindowSubclass(made, PanelProc, static_cast<UINT_PTR>(row),
                          reinterpret_cast<DWORD_PTR>(this));
      break;
    case layout::Kind::kDriveSelector:
      // The selector makes its own combo box. The object is kept for its methods, while controls_
      // gets the plain handle like that of the other rows.
      drive_selector_ = std::make_unique<DriveSelector>(placer_, parent, control, id, window_font_);
      made = drive_selector_->Control();
      break;
    case layout::Kind::kFolderList:
      dir_ = std::make_unique<DirectoryList>(placer_, parent, control, id, window_font_);
      made = dir_->Control();
      break;
    case layout::Kind::kLink:
      made = placer_.Make(L"STATIC", text,
                          SS_CENTER | SS_NOPREFIX | SS_NOTIFY | (control.tab >= 0 ? WS_TABSTOP : 0),
                          0, control, id, parent);
      ::SetWindowSubclass(made, LinkProc, static_cast<UINT_PTR>(row),
                          reinterpret_cast<DWORD_PTR>(this));
      break;
    case layout::Kind::kAboutText:
      // A multiline edit control starts a new line only at a carriage return with a line feed,
      // hence the separator. ShowView does not refresh this text later.
      made = placer_.Make(L"EDIT", Wide(CaptionText(control, form_.View(), "\r\n")),
                          WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL,
                          WS_EX_CLIENTEDGE, control, id, parent);
      ::SetWindowSubclass(made, MemoProc, static_cast<UINT_PTR>(row),
                          reinterpret_cast<DWORD_PTR>(this));
      break;
  }
  // These two were handed their font when they were constructed.
  if (control.kind != layout::Kind::kDriveSelector && control.kind != layout::Kind::kFolderList) {
    SetFont(made, FontOf(row));
  }
  if (control.kind == layout::Kind::kLink) SizeLinkToItsText(made);
  AddHint(made, control.hint);
  if (control.accessible_name != nullptr && *control.accessible_name != '\0') {
    accessible_names_.Set(made, control.accessible_name);
  }
  ::SetPropW(made, kControlNameProperty,
             reinterpret_cast<HANDLE>(
                 static_cast<UINT_PTR>(::GlobalAddAtomW(Wide(control.name).c_str()))));
  return made;
}

// Tab follows the stacking order of siblings. Sending them to the bottom one after another leaves
// the first on top and the last lowest. Tab values 2, 0 and -1 sort as 0, 2, -1, since a negative
// one counts as kControlCount, and the stable sort keeps ties in the order ControlsIn gave.
void TForm1::OrderForTab() {
  // The null entry stands for the window itself, whose direct children have no parent in the
  // table.
  std::vector<const char*> parents = {nullptr};
  for (const layout::Control& control : layout::kControls) {
    if (control.kind == layout::Kind::kPanel) parents.push_back(control.name);
  }
  for (const char* parent : parents) {
    std::vector<const layout::Control*> siblings = ControlsIn(parent);
    // Those Tab never stops at go last.
    std::ranges::stable_sort(siblings, {}, [](const layout::Control* control) {
      return control->tab < 0 ? layout::kControlCount : control->tab;
    });
    for (const layout::Control* control : siblings) {
      // The panels' controls may not exist yet; they are skipped here and ordered when
      // MakeControls calls this again.
      if (HWND made = Control(control->name)) {
        ::SetWindowPos(made, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
    }
  }
}

// Global atoms are counted and outlive the window, so every one Make added has to be deleted here.
// Removing the property hands back the atom and leaves none, so a second call deletes nothing
// twice. It works from WM_DESTROY because that reaches a window before its children are destroyed.
void TForm1::ForgetNames() {
  for (HWND control : controls_) {
    if (control == nullptr) continue;
    const auto atom =
        static_cast<ATOM>(reinterpret_cast<UINT_PTR>(::RemovePropW(control, kControlNameProperty)));
    if (atom != 0) ::GlobalDeleteAtom(atom);
  }
}

void TForm1::AddHint(HWND control, const char* hint) {
  if (hint == nullptr || *hint == 0) return;
  // Before the window is shown the hint only waits in line; AddWaitingHints comes back with it
  // once the message posted by Show arrives.
  if (!shown_) {
    waiting_hints_.emplace_back(control, hint);
    return;
  }
  if (tooltip_ == nullptr) {
    tooltip_ =
        ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                          WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance_, nullptr);
  }
  std::wstring text = Wide(hint);
  TTTOOLINFOW tool = {};
  tool.cbSize = sizeof(tool);
  // The tool is identified by the control's handle, and the tooltip subclasses the control to see
  // the mouse itself, so no mouse messages need to be relayed to it.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = ::GetParent(control);
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = text.data();
  ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TForm1::AddWaitingHints() {
  // Set before the loop: otherwise AddHint would append to waiting_hints_ while the loop is
  // walking through it.
  shown_ = true;
  for (const auto& [control, hint] : waiting_hints_) AddHint(control, hint);
  waiting_hints_.clear();
}

// Shrinks the link to its words, so that the clickable area and the focus mark, which fill the
// control, go no further than the text. The text is measured in screen pixels, and Unscaled turns
// that into the layout units Resize is given.
void TForm1::SizeLinkToItsText(HWND link) {
  const int length = ::GetWindowTextLengthW(link);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  ::GetWindowTextW(link, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  HDC dc = ::GetDC(link);
  const HGDIOBJ old = ::SelectObject(dc, link_font_);
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(link, dc);
  placer_.Resize(link, {Unscaled(static_cast<int>(size.cx), placer_.Dpi()),
                        Unscaled(static_cast<int>(size.cy), placer_.Dpi())});
}

void TForm1::Start() { Apply(form_.Start(OuterSize())); }

void TForm1::Show(int show_command) {
  PlaceOnScreen();  // at the size it shows with, which start-up may have changed
  ::ShowWindow(window_, show_command);
  ::UpdateWindow(window_);
  // Posted messages come before input: the hints are there before the mouse can ask for one.
  ::PostMessageW(window_, kAddHintsMessage, 0, 0);
}

// Table rows with nothing to do carry kNone and stop here. `item` is a row of the folder list or
// the index of a drive, for the actions that concern one.
void TForm1::Handle(Action action, int item) {
  if (action == Action::kNone) return;
  Apply(form_.Run(action, OuterSize(), item));
}

void TForm1::Apply(const AfterAction& after) {
  // The timer is touched only when waiting begins or ends. Setting it again on each pass would
  // restart its countdown, and frequent actions could keep a poll from ever coming due.
  if (after.waiting != polling_) {
    polling_ = after.waiting;
    if (polling_) {
      ::SetTimer(window_, kPollTimer, kPollMilliseconds, nullptr);
    } else {
      ::KillTimer(window_, kPollTimer);
    }
  }
  // The timer has to follow even an action that did not run, but then there is no new view to
  // show.
  if (!after.ran) return;
  // Resizing the window sends WM_SIZE before SetWindowPos returns. The flag tells OnSize that this
  // is the form's own doing; without it the form would be told of a resize by hand and Apply would
  // be entered again from within.
  applying_ = true;
  ShowView(after.view);
  if (after.resize_to) PlaceOnScreen(FramedSize(*after.resize_to));
  if (after.view.chooser_needed) MakeControls(/*in_panels=*/true);
  // After MakeControls, so that lists made a moment ago are filled in the same pass.
  ShowChooser(after.view.chooser);
  applying_ = false;
  placer_.ShowOnlyWhatIsInView(window_);
  // Posted rather than sent, so the window is closed only after this action and its callers have
  // finished.
  if (after.close) ::PostMessageW(window_, WM_CLOSE, 0, 0);
}

void TForm1::ShowView(const WindowView& view) {
  for (int row = 0; row < layout::kControlCount; ++row) {
    const layout::Control& control = Row(row);
    HWND made = controls_[static_cast<std::size_t>(row)];
    if (made == nullptr) continue;
    switch (control.caption) {
      case layout::Caption::kSource: {
        // A button 100 wide in the table leaves 100 - 8 = 92 for its caption, which is then scaled
        // to the window's dpi, as WidthIn measures in screen pixels.
        const int room = placer_.Scaled(control.place.width - kButtonCaptionMargin);
        // A long path loses leading folders, as the target does, so the file name stays in view.
        SetText(made, Wide(ShownText(control, view, WidthIn(made, window_font_), room)));
        accessible_names_.Set(made, control.accessible_name, view.copy.text);
        ::EnableWindow(made, view.copy.enabled);
        break;
      }
      case layout::Caption::kOption:
        if (const OptionRow* option = OptionOfControl(control.name)) {
          const OptionButtonView& shown = view.options[static_cast<std::size_t>(option->option)];
          SetText(made, Wide(ShownText(control, view, {}, 0)));
          accessible_names_.Set(made, shown.name, shown.description);
          accessible_names_.SetSwitch(made, shown.checked);
          ::EnableWindow(made, shown.enabled);
        }
        break;
      case layout::Caption::kTarget:
        ShowTarget(made, view);
        break;
      default:
        break;
    }
    // "To" is heard with the target it chooses.
    if (control.described_by != nullptr) {
      accessible_names_.Set(made, {}, DescriptionText(control, view));
    }
  }
}

// Works in a fixed order: the font, then the size, then the text, because the path is shortened to
// what fits the new width in the new font.
void TForm1::ShowTarget(HWND label, const WindowView& view) {
  if (applied_target_font_ != view.target_font) {
    const int dpi = static_cast<int>(placer_.Dpi());
    // A point is 1/72 inch, so 10 points are 10 * 96 / 72, rounded to 13 pixels, at 96 dpi and 20
    // pixels at 144. Sizes given in pixels are scaled like the rest of the layout.
    const int height = view.target_font.unit == FontUnit::kPoints
                           ? -::MulDiv(view.target_font.value, dpi, 72)
                           : -placer_.Scaled(view.target_font.value);
    HFONT font = MakeFont(height, FW_BOLD, false, layout::kWindowFontFamily);
    // The label gets the new font before the old one is deleted, because a control does not own
    // its font and would be left with a dead handle.
    SetFont(label, font);
    ReleaseFont(target_font_);
    target_font_ = font;
    applied_target_font_ = view.target_font;
  }
  if (placer_.SizeOf(label) != view.target_size) placer_.Resize(label, view.target_size);
  const layout::Control& control = Row(RowOf(label));
  SetText(label, Wide(ShownText(control, view, WidthIn(label, target_font_),
                                placer_.Scaled(view.target_size.width))));
  accessible_names_.Set(label, view.target);
  ::InvalidateRect(label, nullptr, TRUE);
}

// Brings only the target up to date and paints it before returning, without waiting for the
// message loop, so it is seen even if the caller keeps the thread busy afterwards.
void TForm1::PaintTargetNow() {
  for (int row = 0; row < layout::kControlCount; ++row) {
    HWND label = controls_[static_cast<std::size_t>(row)];
    if (Row(row).caption != layout::Caption::kTarget || label == nullptr) continue;
    ShowTarget(label, form_.View());
    ::RedrawWindow(label, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}

void TForm1::ShowChooser(const ChooserView& chooser) {
  // Both are null until the chooser has been needed for the first time.
  if (dir_ != nullptr) dir_->Show(chooser.list);
  if (drive_selector_ != nullptr) drive_selector_->Show(chooser.drives, chooser.drive);
}

// True means the message is dealt with and must not be dispatched as well. Messages for windows
// other than this one and its children are left to the caller.
bool TForm1::PreTranslate(MSG& message) {
  if (window_ == nullptr || (message.hwnd != window_ && !::IsChild(window_, message.hwnd))) {
    return false;
  }
  if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN &&
      (::GetKeyState(VK_CONTROL) & 0x8000) == 0 && (::GetKeyState(VK_MENU) & 0x8000) == 0 &&
      (::GetKeyState(VK_SHIFT) & 0x8000) == 0) {
    HWND focus = ::GetFocus();
    const int row = RowOf(focus);
    // Bit 30 of a key message is set when the key was already down. A held Enter therefore acts
    // once; its repeats are still swallowed below, so they do not reach the dialog keys.
    const bool repeated = (message.lParam & (1 << 30)) != 0;
    if (row >= 0 && Row(row).enter != Action::kNone) {
      // Enter presses the focused button, as Space does, opens the selected folder, opens the
      // link and folds the window from the about text.
      if (IsButton(Row(row))) {
        if (!repeated && ::IsWindowEnabled(focus)) Handle(Row(row).enter);
      } else if (Row(row).kind == layout::Kind::kFolderList) {
        if (!repeated && dir_ != nullptr) Handle(Row(row).enter, dir_->SelectedRow());
      } else if (!repeated) {
        Handle(Row(row).enter);
      }
      return true;
    }
  }
  if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE &&
      (::GetKeyState(VK_CONTROL) & 0x8000) == 0 && (::GetKeyState(VK_MENU) & 0x8000) == 0 &&
      (::GetKeyState(VK_SHIFT) & 0x8000) == 0) {
    const int row = RowOf(::GetFocus());
    // A row without an Escape action lets the key go on to the dialog keys below.
    if (row >= 0 && Row(row).escape != Action::kNone) {
      if ((message.lParam & (1 << 30)) == 0) Handle(Row(row).escape);
      return true;
    }
  }
  // Last, because it would claim Enter and Escape for itself and send IDOK or IDCANCEL. Those are
  // 1 and 2, below the first control's 101, so OnCommand ignores them. Tab and the arrow keys are
  // handled here.
  return ::IsDialogMessageW(window_, &message) != FALSE;
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
    auto* self = static_cast<TForm1*>(create->lpCreateParams);
    // CreateWindowExW has not returned yet, but the messages it sends already reach OnMessage,
    // which relies on window_.
    self->window_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TForm1*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  // A few messages, WM_GETMINMAXINFO among them, come before WM_NCCREATE, when no form is attached
  // yet.
  if (self == nullptr) return ::DefWindowProcW(window, message, w, l);
  return self->OnMessage(message, w, l);
}

LRESULT TForm1::OnMessage(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(w), HIWORD(w));
      return 0;
    // A read-only edit control asks for its colors with the static message, not the edit one, so
    // the about text arrives through the first of these.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      return OnControlColor(reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l), message, w, l);
    case WM_DRAWITEM:
      OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
      return TRUE;
    case WM_MEASUREITEM: {
      auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      // This is asked while a list is still being constructed, before dir_ or drive_selector_ is
      // set. The row is therefore worked out from the identifier, and the height comes from a
      // static method.
      const int row = static_cast<int>(item.CtlID) - kFirstControlId;
      const bool drives =
          row >= 0 && row < layout::kControlCount && Row(row).kind == layout::Kind::kDriveSelector;
      item.itemHeight = static_cast<UINT>(drives ? DriveSelector::ItemHeight(item.itemID, placer_)
                                                 : placer_.Scaled(layout::kDirItemHeight));
      return TRUE;
    }
    case WM_SIZE:
      OnSize();
      return 0;
    case WM_TIMER:
      if (w == kPollTimer) {
        Apply(form_.Poll(OuterSize()));
        return 0;
      }
      break;
    case WM_ACTIVATE:
      OnActivate(w);
      // The high word tells whether the window is minimized. After a real activation the default
      // handling is skipped, as it would give the focus to the window itself and undo what
      // OnActivate chose.
      if (LOWORD(w) != WA_INACTIVE && HIWORD(w) == 0) return 0;
      break;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(w), *reinterpret_cast<const RECT*>(l));
      return 0;
    case WM_CLOSE:
      // The form may refuse, and then the window simply stays. The default handling is not used,
      // since it would destroy the window regardless.
      if (form_.CloseRequested() == FormLogic::CloseAnswer::kClose) ::DestroyWindow(window_);
      return 0;
    case WM_ENDSESSION:
      // Logging off or shutting down ends the program without a close.
      if (w != FALSE) form_.SessionEnds();
      return 0;
    case WM_DESTROY:
      ForgetNames();
      ::PostQuitMessage(0);
      return 0;
    case kAddHintsMessage:
      AddWaitingHints();
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window_, message, w, l);
}

void TForm1::OnCommand(int id, UINT code) {
  // Identifier 103 gives row 2. Menu and dialog identifiers below 101 give a negative row and are
  // dropped, as are rows whose control is not made yet.
  const int row = id - kFirstControlId;
  if (row < 0 || row >= layout::kControlCount ||
      controls_[static_cast<std::size_t>(row)] == nullptr) {
    return;
  }
  const layout::Control& control = Row(row);
  switch (control.kind) {
    case layout::Kind::kButton:
    case layout::Kind::kOptionButton:
      if (code == BN_CLICKED) Handle(control.click);
      break;
    case layout::Kind::kTargetLabel:
    case layout::Kind::kPanel:
    case layout::Kind::kLink:
      if (code == STN_CLICKED) Handle(control.click);
      // Windows reports the first press of a double-click as a click, so a row with both actions
      // runs `click` and then `double_click`.
      if (code == STN_DBLCLK) Handle(control.double_click);
      break;
    case layout::Kind::kFolderList:
      // A double-click below the last folder opens nothing.
      if (code == LBN_DBLCLK && dir_ != nullptr) {
        if (const int list_row = dir_->RowUnderMouse(); list_row >= 0) {
          Handle(control.double_click, list_row);
        }
      }
      break;
    case layout::Kind::kDriveSelector:
      if (drive_selector_ != nullptr) {
        const DriveSelector::Choice choice = drive_selector_->Chosen(code);
        // A choice of -1 means that the notification picked nothing. Stepping with the keys while
        // the list is closed has an action of its own, apart from picking in the open list.
        if (choice.drive >= 0) Handle(choice.stepped ? control.step : control.click, choice.drive);
      }
      break;
    case layout::Kind::kAboutText:
      break;
  }
}

void TForm1::OnSize() {
  // No fonts yet means that the window is still being created: the first WM_SIZE comes before
  // there are controls to arrange.
  if (window_font_ == nullptr) return;
  // Dragged by hand: the chooser may have come into view.
  if (!applying_ && ::IsWindowVisible(window_)) {
    Apply(form_.Resized(OuterSize()));
  } else {
    placer_.ShowOnlyWhatIsInView(window_);
  }
}

void TForm1::OnActivate(WPARAM w) {
  // The keyboard focus goes back to the control that had it.
  if (LOWORD(w) == WA_INACTIVE) {
    // The focus is still in the window at this point. It is remembered only if it is on a child,
    // so leaving twice does not replace a useful control with the window itself.
    HWND focus = ::GetFocus();
    if (focus != nullptr && ::IsChild(window_, focus)) last_focus_ = focus;
  } else if (HIWORD(w) == 0) {
    // The control may have been hidden or disabled in the meantime; then the first Tab stop gets
    // the focus instead.
    HWND focus =
        last_focus_ != nullptr && ::IsWindowVisible(last_focus_) && ::IsWindowEnabled(last_focus_)
            ? last_focus_
            : ::GetNextDlgTabItem(window_, nullptr, FALSE);
    if (focus != nullptr) ::SetFocus(focus);
  }
}

LRESULT TForm1::OnControlColor(HDC dc, HWND control, UINT message, WPARAM w, LPARAM l) {
  const int row = RowOf(control);
  const layout::Colors* colors = nullptr;
  HBRUSH brush = nullptr;
  // A control that is not in the table has row -1, which must not be used as an index. Treating it
  // as a button leads to the default colors.
  switch (row < 0 ? layout::Kind::kButton : Row(row).kind) {
    case layout::Kind::kTargetLabel:
      colors = &layout::kTargetColors;
      brush = target_brush_;
      break;
    case layout::Kind::kAboutText:
      colors = &layout::kAboutColors;
      brush = about_brush_;
      break;
    case layout::Kind::kLink:
      colors = &layout::kLinkColors;
      brush = link_brush_;
      break;
    default:
      return ::DefWindowProcW(window_, message, w, l);
  }
  ::SetTextColor(dc, ColorOf(colors->text));
  ::SetBkColor(dc, ColorOf(colors->background));
  // The brush fills the control around the text, while the background color set above lies only
  // behind the letters; both have the same color. The form keeps ownership of the brush.
  return reinterpret_cast<LRESULT>(brush);
}

void TForm1::OnDrawItem(const DRAWITEMSTRUCT& item) {
  // An empty list reports item -1. There is no row to look up, so at most the focus mark is drawn.
  if (item.itemID == static_cast<UINT>(-1)) {
    if ((item.itemState & ODS_FOCUS) != 0) ::DrawFocusRect(item.hDC, &item.rcItem);
    return;
  }
  if (dir_ != nullptr && item.hwndItem == dir_->Control()) dir_->Draw(item);
  if (drive_selector_ != nullptr && item.hwndItem == drive_selector_->Control()) {
    drive_selector_->Draw(item);
  }
}

void TForm1::OnDpiChanged(UINT dpi, const RECT& suggested) {
  // The new dpi has to be in place first: the fonts and positions are worked out from it, and so
  // is the client size when SetWindowPos below sends its WM_SIZE.
  placer_.SetDpi(dpi);
  // This deletes fonts the controls are still using, so the loop has to give them their new ones
  // before anything is painted.
  MakeFonts();
  for (int row = 0; row < layout::kControlCount; ++row) {
    HWND made = controls_[static_cast<std::size_t>(row)];
    if (made == nullptr) continue;
    // The target's font is made anew for the new size below.
    SetFont(made, Row(row).kind == layout::Kind::kTargetLabel ? nullptr : FontOf(row),
            /*redraw=*/true);
    if (Row(row).kind == layout::Kind::kLink) SizeLinkToItsText(made);
  }
  placer_.PlaceAll();
  if (dir_ != nullptr) dir_->Rescale();
  if (drive_selector_ != nullptr) drive_selector_->Rescale();
  ::SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  // Paths were shortened for the old width in pixels and are measured again here. This also builds
  // the target's font anew, which MakeFonts had released.
  ShowView(form_.View());
  ::InvalidateRect(window_, nullptr, TRUE);
}

void TForm1::PaintPanel(HWND panel, int row) {
  PAINTSTRUCT paint;
  // BeginPaint also marks the area as painted; without it Windows would go on sending WM_PAINT.
  HDC dc = ::BeginPaint(panel, &paint);
  RECT rect{};
  ::GetClientRect(panel, &rect);
  ::FillRect(dc, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
  ::DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
  const std::wstring caption = Wide(CaptionText(Row(row), form_.View()));
  if (!caption.empty()) {
    const HGDIOBJ old = ::SelectObject(dc, window_font_);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rect,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
  }
  ::EndPaint(panel, &paint);
}

LRESULT CALLBACK TForm1::PanelProc(HWND panel, UINT message, WPARAM w, LPARAM l, UINT_PTR row,
                                   DWORD_PTR form) {
  auto* self = reinterpret_cast<TForm1*>(form);
  switch (message) {
    // Controls report to their direct parent, which is the panel. Identifiers are unique over the
    // whole table and the handles travel in the parameters, so OnMessage can treat these like
    // messages of its own.
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      return self->OnMessage(message, w, l);
    case WM_ERASEBKGND:
      return TRUE;  // painted whole below
    case WM_PAINT:
      self->PaintPanel(panel, static_cast<int>(row));
      return 0;
    // WM_NCDESTROY is the last message a window gets, and a subclass has to be taken off by then.
    // The message still goes on to the default handling.
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(panel, PanelProc, row);
      break;
    default:
      break;
  }
  return ::DefSubclassProc(panel, message, w, l);
}

LRESULT CALLBACK TForm1::MemoProc(HWND memo, UINT message, WPARAM w, LPARAM l, UINT_PTR row,
                                  DWORD_PTR form) {
  switch (message) {
    case WM_NCHITTEST: {
      // Its sunken border is part of it, where the system would say the mouse is nowhere: a
      // double-click there is on the about text too.
      const LRESULT hit = ::DefSubclassProc(memo, message, w, l);
      return hit == HTNOWHERE ? HTBORDER : hit;
    }
    case WM_LBUTTONDBLCLK:
    // The border answers as HTBORDER above, so a double-click there comes as a non-client message.
    // Returning 0 for both also keeps the edit control from selecting a word.
    case WM_NCLBUTTONDBLCLK:
      reinterpret_cast<TForm1*>(form)->Handle(Row(static_cast<int>(row)).double_click);
      return 0;
    case WM_GETDLGCODE:
      // Nothing can be typed into the about text: Tab and Shift+Tab move on, as elsewhere.
      return ::DefSubclassProc(memo, message, w, l) & ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(memo, MemoProc, row);
      break;
    default:
      break;
  }
  return ::DefSubclassProc(memo, message, w, l);
}

LRESULT CALLBACK TForm1::LinkProc(HWND link, UINT message, WPARAM w, LPARAM l, UINT_PTR row,
                                  DWORD_PTR) {
  switch (message) {
    case WM_SETCURSOR:
      // The arrow with the hourglass: the browser is on its way.
      ::SetCursor(::LoadCursorW(nullptr, IDC_APPSTARTING));
      // TRUE ends the search for a cursor; otherwise the default handling would put the class's
      // own cursor back.
      return TRUE;
    // The focus mark is drawn only during painting, so gaining or losing the focus has to cause a
    // repaint, with the background erased to remove an old mark.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      ::InvalidateRect(link, nullptr, TRUE);
      break;
    case WM_PAINT: {
      // The keyboard's place, as a button shows it.
      const LRESULT painted = ::DefSubclassProc(link, message, w, l);
      if (::GetFocus() == link) {
        RECT rect{};
        ::GetClientRect(link, &rect);
        // The default handler has already begun and ended the painting, so the mark is drawn on
        // top through a device context of its own.
        HDC dc = ::GetDC(link);
        ::DrawFocusRect(dc, &rect);
        ::ReleaseDC(link, dc);
      }
      return painted;
    }
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(link, LinkProc, row);
      break;
    default:
      break;
  }
  return ::DefSubclassProc(link, message, w, l);
}

}  // namespace tarnwick
