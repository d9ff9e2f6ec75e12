#include "win32/form1.h"

#include <commctrl.h>

#include <string_view>

#include "commands/selection.h"
#include "platform/utf16_windows.h"
#include "version.h"
#include "view/display_form.h"

namespace tarnwick {

namespace {

constexpr wchar_t kWindowClass[] = L"TForm1";
constexpr UINT kAddHintsMessage = WM_APP + 1;

// Control identifiers; above IDOK and IDCANCEL, which the dialog keys send.
enum ControlId : int {
  kButton1Id = 101,
  kButton2Id,
  kButton3Id,
  kButton4Id,
  kButton5Id,
  kButton6Id,
  kLabel1Id,
  kPanel1Id,
  kPanel2Id,
  kDriveComboBox1Id,
  kDirId,
  kURLlabelId,
  kMemo1Id,
};

// Which control's notification is which action.
struct CommandAction {
  int id;
  UINT code;
  Action action;
};
constexpr CommandAction kCommandActions[] = {
    {kButton1Id, BN_CLICKED, Action::kCopy},
    {kButton2Id, BN_CLICKED, Action::kChooseSource},
    {kButton3Id, BN_CLICKED, Action::kShowChooser},
    {kButton4Id, BN_CLICKED, Action::kToggleAutoExecute},
    {kButton5Id, BN_CLICKED, Action::kToggleAutoDelete},
    {kButton6Id, BN_CLICKED, Action::kToggleAutoName},
    {kLabel1Id, STN_DBLCLK, Action::kShrinkTargetFont},
    {kPanel2Id, STN_DBLCLK, Action::kCollapse},
    {kURLlabelId, STN_CLICKED, Action::kOpenProjectPage},
};

constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;
constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON;
// The panels hold controls of their own: Tab goes into them, and what their controls report
// goes on to the window.
constexpr DWORD kPanel = SS_NOTIFY | WS_CLIPCHILDREN;

// What a push button's frame and focus mark leave its caption.
constexpr int kButtonCaptionMargin = 8;

COLORREF ColorOf(unsigned rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

std::wstring Wide(std::string_view text) { return Utf16FromUtf8(text); }

void SetText(HWND control, const std::wstring& text) {
  const int length = ::GetWindowTextLengthW(control);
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
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kWindowClass;
  ::RegisterClassExW(&window_class);
}

}  // namespace

TForm1::TForm1(const Services& services, HINSTANCE instance)
    : form_(services, this), instance_(instance), placer_(instance) {
  static const bool registered = (RegisterWindowClass(instance, WindowProc), true);
  (void)registered;
  CreateMainWindow();
  target_brush_ = ::CreateSolidBrush(ColorOf(layout::kTargetColors.background));
  about_brush_ = ::CreateSolidBrush(ColorOf(layout::kAboutColors.background));
  link_brush_ = ::CreateSolidBrush(ColorOf(layout::kLinkColors.background));
  MakeFonts();
  BuildControls();
}

TForm1::~TForm1() {
  if (window_ != nullptr) {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
  }
  dir_.reset();
  drive_combo_box1_.reset();
  for (HFONT* font : {&window_font_, &target_font_, &about_font_, &link_font_}) ReleaseFont(*font);
  for (HBRUSH brush : {target_brush_, about_brush_, link_brush_}) ::DeleteObject(brush);
}

void TForm1::CreateMainWindow() {
  placer_.SetDpi(::GetDpiForSystem());
  const SIZE outer = FramedSize(form_.View().window_size);
  window_ =
      ::CreateWindowExW(kWindowExStyle, kWindowClass, Wide(kApplicationTitle).c_str(), kWindowStyle,
                        placer_.Scaled(layout::kWindowLeft), placer_.Scaled(layout::kWindowTop),
                        outer.cx, outer.cy, nullptr, nullptr, instance_, this);
  placer_.SetDpi(::GetDpiForWindow(window_));
}

SIZE TForm1::FramedSize(layout::Size classic_outer) const {
  // The state's sizes are outer sizes on the classic frame: the client area they leave is the
  // one every frame shows, and the system's own frame (thicker on Windows 10 and 11) goes
  // around it.
  const layout::Size client = layout::ClassicClientSize(classic_outer);
  RECT outer{0, 0, placer_.Scaled(client.width), placer_.Scaled(client.height)};
  ::AdjustWindowRectExForDpi(&outer, kWindowStyle, FALSE, kWindowExStyle, placer_.Dpi());
  return {outer.right - outer.left, outer.bottom - outer.top};
}

layout::Size TForm1::OuterSize() const {
  return layout::ClassicOuterSize(placer_.ClientSize(window_));
}

void TForm1::MakeFonts() {
  for (HFONT* font : {&window_font_, &about_font_, &link_font_, &target_font_}) ReleaseFont(*font);
  applied_target_font_.reset();
  const auto pixels = [this](int size) { return -placer_.Scaled(size); };
  window_font_ =
      MakeFont(pixels(layout::kWindowFontPixels), FW_NORMAL, false, layout::kWindowFontFamily);
  about_font_ =
      MakeFont(pixels(layout::kAboutFontPixels), FW_NORMAL, false, layout::kAboutFontFamily);
  link_font_ =
      MakeFont(pixels(layout::kLinkFontPixels), FW_NORMAL, true, layout::kWindowFontFamily);
}

HWND TForm1::Make(const wchar_t* window_class, const std::wstring& text, DWORD style,
                  DWORD extended_style, const layout::Control& control, int id,
                  const layout::Control* panel) {
  HWND parent = window_;
  if (panel != nullptr) parent = panel == &layout::kPanel1 ? panel1_ : panel2_;
  HWND made = placer_.Make(window_class, text, style, extended_style, control, id, parent, panel);
  SetFont(made, window_font_);
  AddHint(made, control.hint);
  return made;
}

void TForm1::AddHint(HWND control, const char* hint) {
  if (hint == nullptr || *hint == 0) return;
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
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = ::GetParent(control);
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = text.data();
  ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TForm1::AddWaitingHints() {
  shown_ = true;
  for (const auto& [control, hint] : waiting_hints_) AddHint(control, hint);
  waiting_hints_.clear();
}

void TForm1::BuildControls() {
  // Made in tab order: the order of a window's controls is the order Tab visits them.
  button1_ = Make(L"BUTTON", Wide(kSourceAsBuilt), kButton, 0, layout::kButton1, kButton1Id);
  button2_ = Make(L"BUTTON", L"From", kButton, 0, layout::kButton2, kButton2Id);
  button3_ = Make(L"BUTTON", L"To", kButton, 0, layout::kButton3, kButton3Id);
  label1_ = Make(L"STATIC", L"", SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX | SS_NOTIFY, 0,
                 layout::kLabel1, kLabel1Id);
  button4_ = Make(L"BUTTON", Wide(caption::kAutoExecute.as_built), kButton, 0, layout::kButton4,
                  kButton4Id);
  button5_ = Make(L"BUTTON", Wide(caption::kAutoDelete.as_built), kButton, 0, layout::kButton5,
                  kButton5Id);
  panel1_ = Make(L"STATIC", L"", kPanel, WS_EX_CONTROLPARENT, layout::kPanel1, kPanel1Id);
  ::SetWindowSubclass(panel1_, PanelProc, 0, reinterpret_cast<DWORD_PTR>(this));
  button6_ =
      Make(L"BUTTON", Wide(caption::kAutoName.as_built), kButton, 0, layout::kButton6, kButton6Id);
  panel2_ = Make(L"STATIC", L"", kPanel, WS_EX_CONTROLPARENT, layout::kPanel2, kPanel2Id);
  ::SetWindowSubclass(panel2_, PanelProc, 0, reinterpret_cast<DWORD_PTR>(this));
  placer_.ShowOnlyWhatIsInView(window_);
}

void TForm1::BuildLowerControls() {
  if (dir_ != nullptr) return;
  // In Panel1 the list comes before the drive selector in tab order.
  dir_ = std::make_unique<DirectoryList>(placer_, panel1_, layout::kPanel1, kDirId, window_font_);
  drive_combo_box1_ =
      std::make_unique<DriveSelector>(placer_, panel1_, layout::kPanel1, kDriveComboBox1Id,
                                      window_font_, form_.GetServices().drives.Drives());

  url_label_ = Make(L"STATIC", Wide(kProjectPage), SS_CENTER | SS_NOPREFIX | SS_NOTIFY, 0,
                    layout::kURLlabel, kURLlabelId, &layout::kPanel1);
  SetFont(url_label_, link_font_);
  ::SetWindowSubclass(url_label_, LinkProc, 0, reinterpret_cast<DWORD_PTR>(this));
  SizeLinkToItsText();

  memo1_ = Make(L"EDIT", Wide(AboutText("\r\n")),
                WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL,
                WS_EX_CLIENTEDGE, layout::kMemo1, kMemo1Id, &layout::kPanel2);
  SetFont(memo1_, about_font_);
  ::SetWindowSubclass(memo1_, MemoProc, 0, reinterpret_cast<DWORD_PTR>(this));

  for (const auto& [control, layout] :
       {std::pair{dir_->Control(), &layout::kDir},
        std::pair{drive_combo_box1_->Control(), &layout::kDriveComboBox1},
        std::pair{memo1_, &layout::kMemo1}}) {
    accessible_names_.Set(control, layout->accessible_name);
  }

  placer_.ShowOnlyWhatIsInView(window_);
}

void TForm1::SizeLinkToItsText() {
  const std::wstring text = Wide(kProjectPage);
  HDC dc = ::GetDC(url_label_);
  const HGDIOBJ old = ::SelectObject(dc, link_font_);
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(url_label_, dc);
  placer_.Resize(url_label_, {Unscaled(static_cast<int>(size.cx), placer_.Dpi()),
                              Unscaled(static_cast<int>(size.cy), placer_.Dpi())});
}

void TForm1::ApplyFonts() {
  for (HWND control : placer_.Controls()) {
    HFONT font = window_font_;
    if (control == url_label_) font = link_font_;
    if (control == memo1_) font = about_font_;
    SetFont(control, font, /*redraw=*/true);
  }
}

void TForm1::Start() { Apply(form_.Start(OuterSize())); }

void TForm1::Show(int show_command) {
  ::ShowWindow(window_, show_command);
  ::UpdateWindow(window_);
  // Posted messages come before input: the hints are there before the mouse can ask for one.
  ::PostMessageW(window_, kAddHintsMessage, 0, 0);
}

void TForm1::Handle(Action action, const std::string& folder) {
  Apply(form_.Run(action, OuterSize(), folder));
}

void TForm1::Apply(const AfterAction& after) {
  if (!after.ran) return;
  ShowView(after.view);
  if (after.resize_to) {
    const SIZE outer = FramedSize(*after.resize_to);
    ::SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (after.view.chooser_needed) BuildLowerControls();
  ShowChooser(after.view.chooser_folder);
  if (after.close) ::PostMessageW(window_, WM_CLOSE, 0, 0);
}

void TForm1::ShowView(const WindowView& view) {
  const int room = placer_.Scaled(layout::kButton1.place.width - kButtonCaptionMargin);
  // A long path loses leading folders, as the target does, so the file name stays in view.
  SetText(button1_,
          Wide(ButtonText(DisplayForm(view.copy.text, WidthIn(button1_, window_font_), room))));
  accessible_names_.Set(button1_, layout::kButton1.accessible_name, view.copy.text);
  ::EnableWindow(button1_, view.copy.enabled);
  SetText(button4_, Wide(view.auto_execute.text));
  ::EnableWindow(button4_, view.auto_execute.enabled);
  SetText(button5_, Wide(view.auto_delete.text));
  SetText(button6_, Wide(view.auto_name.text));
  ShowTarget(view);
}

void TForm1::ShowTarget(const WindowView& view) {
  if (applied_target_font_ != view.target_font) {
    const int dpi = static_cast<int>(placer_.Dpi());
    const int height = view.target_font.unit == FontUnit::kPoints
                           ? -::MulDiv(view.target_font.value, dpi, 72)
                           : -placer_.Scaled(view.target_font.value);
    HFONT font = MakeFont(height, FW_BOLD, false, layout::kWindowFontFamily);
    SetFont(label1_, font);
    ReleaseFont(target_font_);
    target_font_ = font;
    applied_target_font_ = view.target_font;
  }
  if (placer_.SizeOf(label1_) != view.target_size) placer_.Resize(label1_, view.target_size);
  SetText(label1_, Wide(DisplayForm(view.target, WidthIn(label1_, target_font_),
                                    placer_.Scaled(view.target_size.width))));
  accessible_names_.Set(label1_, view.target);
  ::InvalidateRect(label1_, nullptr, TRUE);
}

void TForm1::PaintTargetNow() {
  ShowTarget(form_.View());
  ::RedrawWindow(label1_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void TForm1::ShowChooser(const std::string& folder) {
  if (dir_ == nullptr) return;
  dir_->Show(folder);
  drive_combo_box1_->NoteFolder(folder);
}

void TForm1::OpenFolder(int row, bool by_double_click) {
  const std::string folder = dir_->FolderAt(row);
  if (folder.empty()) return;
  Handle(by_double_click ? Action::kOpenFolderByDoubleClick : Action::kOpenFolderByEnter, folder);
}

bool TForm1::PreTranslate(MSG& message) {
  if (window_ == nullptr || (message.hwnd != window_ && !::IsChild(window_, message.hwnd))) {
    return false;
  }
  if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN &&
      (::GetKeyState(VK_CONTROL) & 0x8000) == 0 && (::GetKeyState(VK_MENU) & 0x8000) == 0 &&
      (::GetKeyState(VK_SHIFT) & 0x8000) == 0) {
    HWND focus = ::GetFocus();
    const bool repeated = (message.lParam & (1 << 30)) != 0;
    for (HWND button : {button1_, button2_, button3_, button4_, button5_, button6_}) {
      if (focus != button) continue;
      // Enter presses the focused button, as Space does.
      if (!repeated && ::IsWindowEnabled(button)) {
        ::SendMessageW(window_, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(button), BN_CLICKED),
                       reinterpret_cast<LPARAM>(button));
      }
      return true;
    }
    if (dir_ != nullptr && focus == dir_->Control()) {
      if (!repeated) OpenFolder(dir_->SelectedRow(), false);
      return true;
    }
  }
  return ::IsDialogMessageW(window_, &message) != FALSE;
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
    auto* self = static_cast<TForm1*>(create->lpCreateParams);
    self->window_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TForm1*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(window, message, w, l);
  return self->OnMessage(message, w, l);
}

LRESULT TForm1::OnMessage(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(w), HIWORD(w));
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      return OnControlColor(reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l), message, w, l);
    case WM_DRAWITEM:
      OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
      return TRUE;
    case WM_MEASUREITEM: {
      auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      item.itemHeight = static_cast<UINT>(item.CtlID == kDriveComboBox1Id
                                              ? DriveSelector::ItemHeight(item.itemID, placer_)
                                              : placer_.Scaled(layout::kDirItemHeight));
      return TRUE;
    }
    case WM_SIZE:
      OnSize();
      return 0;
    case WM_ACTIVATE:
      OnActivate(w);
      if (LOWORD(w) != WA_INACTIVE && HIWORD(w) == 0) return 0;
      break;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(w), *reinterpret_cast<const RECT*>(l));
      return 0;
    case WM_CLOSE:
      if (form_.CloseRequested() == FormLogic::CloseAnswer::kClose) ::DestroyWindow(window_);
      return 0;
    case WM_ENDSESSION:
      // Logging off or shutting down ends the program without a close: save as a close does.
      if (w != FALSE && !form_.Busy()) form_.CloseRequested();
      return 0;
    case WM_DESTROY:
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
  for (const CommandAction& command : kCommandActions) {
    if (command.id == id && command.code == code) Handle(command.action);
  }
  if (id == kDirId && code == LBN_DBLCLK) {
    // A double-click below the last folder opens nothing.
    const int row = dir_->RowUnderMouse();
    if (row >= 0) OpenFolder(row, true);
  }
  if (id == kDriveComboBox1Id) {
    const std::string folder = drive_combo_box1_->ChosenFolder(code, form_.State().ChooserFolder());
    if (folder.empty()) return;
    Handle(Action::kChooseDrive, folder);
    // A drive that could not be opened leaves the chooser, and so the selection, where it was.
    drive_combo_box1_->Select(form_.State().ChooserFolder());
  }
}

void TForm1::OnSize() {
  if (window_font_ == nullptr) return;
  // Dragged taller by hand: the chooser comes into view.
  if (dir_ == nullptr && ::IsWindowVisible(window_) &&
      ChooserInView(placer_.ClientSize(window_).height)) {
    BuildLowerControls();
    ShowChooser(form_.State().ChooserFolder());
  }
  placer_.ShowOnlyWhatIsInView(window_);
}

void TForm1::OnActivate(WPARAM w) {
  // The keyboard focus goes back to the control that had it.
  if (LOWORD(w) == WA_INACTIVE) {
    HWND focus = ::GetFocus();
    if (focus != nullptr && ::IsChild(window_, focus)) last_focus_ = focus;
  } else if (HIWORD(w) == 0) {
    HWND focus =
        last_focus_ != nullptr && ::IsWindowVisible(last_focus_) && ::IsWindowEnabled(last_focus_)
            ? last_focus_
            : ::GetNextDlgTabItem(window_, nullptr, FALSE);
    if (focus != nullptr) ::SetFocus(focus);
  }
}

LRESULT TForm1::OnControlColor(HDC dc, HWND control, UINT message, WPARAM w, LPARAM l) {
  const std::pair<HWND, std::pair<const layout::Colors*, HBRUSH>> colored[] = {
      {label1_, {&layout::kTargetColors, target_brush_}},
      {memo1_, {&layout::kAboutColors, about_brush_}},
      {url_label_, {&layout::kLinkColors, link_brush_}},
  };
  for (const auto& [which, look] : colored) {
    if (which == nullptr || control != which) continue;
    ::SetTextColor(dc, ColorOf(look.first->text));
    ::SetBkColor(dc, ColorOf(look.first->background));
    return reinterpret_cast<LRESULT>(look.second);
  }
  return ::DefWindowProcW(window_, message, w, l);
}

void TForm1::OnDrawItem(const DRAWITEMSTRUCT& item) {
  if (item.itemID == static_cast<UINT>(-1)) {
    if ((item.itemState & ODS_FOCUS) != 0) ::DrawFocusRect(item.hDC, &item.rcItem);
    return;
  }
  if (item.CtlID == kDirId && dir_ != nullptr) dir_->Draw(item);
  if (item.CtlID == kDriveComboBox1Id && drive_combo_box1_ != nullptr) {
    drive_combo_box1_->Draw(item);
  }
}

void TForm1::OnDpiChanged(UINT dpi, const RECT& suggested) {
  placer_.SetDpi(dpi);
  MakeFonts();
  ApplyFonts();
  SetFont(label1_, nullptr);
  placer_.PlaceAll();
  if (dir_ != nullptr) dir_->Rescale();
  if (drive_combo_box1_ != nullptr) drive_combo_box1_->Rescale();
  if (url_label_ != nullptr) SizeLinkToItsText();
  ::SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowTarget(form_.View());
  ::InvalidateRect(window_, nullptr, TRUE);
}

void TForm1::PaintPanel(HWND panel) {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(panel, &paint);
  RECT rect{};
  ::GetClientRect(panel, &rect);
  ::FillRect(dc, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
  ::DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
  if (panel == panel1_) {
    const std::wstring caption = Wide(layout::kPanel1Caption);
    const HGDIOBJ old = ::SelectObject(dc, window_font_);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rect,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
  }
  ::EndPaint(panel, &paint);
}

LRESULT CALLBACK TForm1::PanelProc(HWND panel, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                   DWORD_PTR form) {
  auto* self = reinterpret_cast<TForm1*>(form);
  switch (message) {
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      return self->OnMessage(message, w, l);
    case WM_ERASEBKGND:
      return TRUE;  // painted whole below
    case WM_PAINT:
      self->PaintPanel(panel);
      return 0;
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(panel, PanelProc, 0);
      break;
    default:
      break;
  }
  return ::DefSubclassProc(panel, message, w, l);
}

LRESULT CALLBACK TForm1::MemoProc(HWND memo, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                  DWORD_PTR form) {
  switch (message) {
    case WM_LBUTTONDBLCLK:
      reinterpret_cast<TForm1*>(form)->Handle(Action::kCollapse);
      return 0;
    case WM_GETDLGCODE:
      // Nothing can be typed into the about text: Tab and Shift+Tab move on, as elsewhere.
      return ::DefSubclassProc(memo, message, w, l) & ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(memo, MemoProc, 0);
      break;
    default:
      break;
  }
  return ::DefSubclassProc(memo, message, w, l);
}

LRESULT CALLBACK TForm1::LinkProc(HWND link, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                  DWORD_PTR) {
  switch (message) {
    case WM_SETCURSOR:
      // The arrow with the hourglass: the browser is on its way.
      ::SetCursor(::LoadCursorW(nullptr, IDC_APPSTARTING));
      return TRUE;
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(link, LinkProc, 0);
      break;
    default:
      break;
  }
  return ::DefSubclassProc(link, message, w, l);
}

}  // namespace tarnwick
