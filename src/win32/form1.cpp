#include "win32/form1.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <string_view>

#include "app/version.h"
#include "commands/option_toggles.h"
#include "commands/selection.h"
#include "commands/copy_command.h"
#include "platform/late_bound_windows.h"
#include "platform/quiet_drive_errors_windows.h"
#include "platform/utf16_windows.h"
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

constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;

// The directory list: each level of the chain one step further right.
constexpr int kIndentPerLevel = 6;
constexpr int kIconSize = 16;
// The drive selector's own field, which with its frame makes the control's 19 pixels.
constexpr int kDriveFieldHeight = 13;
constexpr int kDriveListRows = 8;
// What a push button's frame and focus mark leave its caption.
constexpr int kButtonCaptionMargin = 8;

COLORREF ColorOf(unsigned rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

std::wstring Wide(std::string_view text) { return Utf16FromUtf8(text); }

// A button shows its text as it is: "&" is a character, not a shortcut mark.
std::wstring ButtonText(std::string_view text) {
  std::wstring wide = Wide(text);
  std::wstring shown;
  for (const wchar_t c : wide) {
    shown += c;
    if (c == L'&') shown += L'&';
  }
  return shown;
}

void SetText(HWND control, const std::wstring& text) {
  const int length = ::GetWindowTextLengthW(control);
  std::wstring current(static_cast<std::size_t>(length) + 1, L'\0');
  ::GetWindowTextW(control, current.data(), length + 1);
  current.resize(static_cast<std::size_t>(length));
  if (current != text) ::SetWindowTextW(control, text.c_str());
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

// The shell's own small icon; where the shell has no stock icons (Wine), the one it shows for
// `path`, given as a folder with `attributes`, or looked up on the disk without them.
HICON ShellIcon(SHSTOCKICONID id, const std::wstring& path, DWORD attributes, UINT flags) {
  static auto* const stock_icon =
      LateBound<decltype(::SHGetStockIconInfo)>(L"shell32.dll", "SHGetStockIconInfo");
  static auto* const file_info =
      LateBound<decltype(::SHGetFileInfoW)>(L"shell32.dll", "SHGetFileInfoW");
  SHSTOCKICONINFO info = {};
  info.cbSize = sizeof(info);
  if (stock_icon != nullptr && SUCCEEDED(stock_icon(id, SHGSI_ICON | SHGSI_SMALLICON, &info)) &&
      info.hIcon != nullptr) {
    return info.hIcon;
  }
  if (file_info == nullptr) return nullptr;
  SHFILEINFOW file = {};
  flags |= SHGFI_ICON | SHGFI_SMALLICON;
  if (attributes != 0) flags |= SHGFI_USEFILEATTRIBUTES;
  const QuietDriveErrors quiet;  // an empty disc drive gets no icon, not an "insert a disc" box
  file_info(path.c_str(), attributes, &file, sizeof(file), flags);
  return file.hIcon;
}

SHSTOCKICONID DriveIconId(UINT drive_type) {
  switch (drive_type) {
    case DRIVE_REMOVABLE:
      return SIID_DRIVEREMOVE;
    case DRIVE_REMOTE:
      return SIID_DRIVENET;
    case DRIVE_CDROM:
      return SIID_DRIVECD;
    case DRIVE_RAMDISK:
      return SIID_DRIVERAM;
    default:
      return SIID_DRIVEFIXED;
  }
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

RECT Offset(const layout::Place& place, const layout::Place* parent) {
  RECT rect{place.left, place.top, place.left + place.width, place.top + place.height};
  if (parent != nullptr) ::OffsetRect(&rect, parent->left, parent->top);
  return rect;
}

std::wstring AboutText() {
  std::wstring text;
  for (std::size_t i = 0; i < layout::kAboutText.size(); ++i) {
    if (i > 0) text += L"\r\n";
    text += Wide(layout::kAboutText[i]);
  }
  return text;
}

}  // namespace

TForm1::TForm1(const Services& services, HINSTANCE instance)
    : form_(services), state_(form_.State()), instance_(instance) {
  static const bool registered = [instance] {
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = WindowProc;
    window_class.hInstance = instance;
    window_class.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
    window_class.hIconSm = static_cast<HICON>(
        ::LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                     ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = kWindowClass;
    return ::RegisterClassExW(&window_class) != 0;
  }();
  (void)registered;

  // The client area as built; its outer size is what the frame makes of it.
  dpi_ = ::GetDpiForSystem();
  RECT outer{0, 0, Scaled(layout::kAsBuiltClientWidth), Scaled(layout::kAsBuiltClientHeight)};
  ::AdjustWindowRectExForDpi(&outer, kWindowStyle, FALSE, kWindowExStyle, dpi_);
  window_ = ::CreateWindowExW(kWindowExStyle, kWindowClass, Wide(kApplicationTitle).c_str(),
                              kWindowStyle, Scaled(layout::kWindowLeft), Scaled(layout::kWindowTop),
                              outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                              instance, this);
  dpi_ = ::GetDpiForWindow(window_);
  const SIZE size = OuterSize();
  applied_width_ = static_cast<int>(size.cx);
  applied_height_ = static_cast<int>(size.cy);

  target_brush_ = ::CreateSolidBrush(ColorOf(layout::kTargetBackground));
  about_brush_ = ::CreateSolidBrush(ColorOf(layout::kAboutBackground));
  link_brush_ = ::CreateSolidBrush(ColorOf(layout::kLinkBackground));
  MakeFonts();
  BuildControls();
  state_.SetView(this);
}

TForm1::~TForm1() {
  state_.SetView(nullptr);
  if (window_ != nullptr) {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
  }
  for (HFONT* font : {&window_font_, &target_font_, &about_font_, &link_font_}) ReleaseFont(*font);
  for (HBRUSH brush : {target_brush_, about_brush_, link_brush_}) ::DeleteObject(brush);
  for (HICON icon : {folder_icon_, open_folder_icon_}) {
    if (icon != nullptr) ::DestroyIcon(icon);
  }
  for (const auto& [type, icon] : drive_icons_) {
    if (icon != nullptr) ::DestroyIcon(icon);
  }
}

SIZE TForm1::OuterSize() const {
  RECT rect{};
  ::GetWindowRect(window_, &rect);
  return {::MulDiv(rect.right - rect.left, 96, static_cast<int>(dpi_)),
          ::MulDiv(rect.bottom - rect.top, 96, static_cast<int>(dpi_))};
}

void TForm1::MakeFonts() {
  ReleaseFont(window_font_);
  ReleaseFont(about_font_);
  ReleaseFont(link_font_);
  ReleaseFont(target_font_);
  applied_target_font_.reset();
  window_font_ =
      MakeFont(-Scaled(layout::kWindowFontPixels), FW_NORMAL, false, layout::kWindowFontFamily);
  about_font_ =
      MakeFont(-Scaled(layout::kAboutFontPixels), FW_NORMAL, false, layout::kAboutFontFamily);
  link_font_ =
      MakeFont(-Scaled(layout::kLinkFontPixels), FW_NORMAL, true, layout::kWindowFontFamily);
}

HWND TForm1::MakeControl(const wchar_t* window_class, const std::wstring& text, DWORD style,
                         DWORD extended_style, const layout::Control& control, int id, HWND parent,
                         const layout::Place* parent_place) {
  HWND made =
      ::CreateWindowExW(extended_style, window_class, text.c_str(), WS_CHILD | WS_VISIBLE | style,
                        Scaled(control.place.left), Scaled(control.place.top),
                        Scaled(control.place.width), Scaled(control.place.height), parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  ::SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(window_font_), FALSE);
  placed_.push_back({made, control.place, parent_place});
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
  constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON;
  // Made in tab order: the order of a window's controls is the order Tab visits them.
  button1_ = MakeControl(L"BUTTON", Wide(caption::kSelectFileToCopy), kButton, 0, layout::kButton1,
                         kButton1Id, window_, nullptr);
  button2_ =
      MakeControl(L"BUTTON", L"From", kButton, 0, layout::kButton2, kButton2Id, window_, nullptr);
  button3_ =
      MakeControl(L"BUTTON", L"To", kButton, 0, layout::kButton3, kButton3Id, window_, nullptr);
  label1_ = MakeControl(L"STATIC", L"", SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX | SS_NOTIFY, 0,
                        layout::kLabel1, kLabel1Id, window_, nullptr);
  button4_ = MakeControl(L"BUTTON", Wide(caption::kAutoExecute), kButton, 0, layout::kButton4,
                         kButton4Id, window_, nullptr);
  button5_ = MakeControl(L"BUTTON", Wide(caption::kAutoDelete), kButton, 0, layout::kButton5,
                         kButton5Id, window_, nullptr);
  // The panels hold controls of their own: Tab goes into them, and what their controls report
  // goes on to the window.
  panel1_ = MakeControl(L"STATIC", L"", SS_NOTIFY | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
                        layout::kPanel1, kPanel1Id, window_, nullptr);
  ::SetWindowSubclass(panel1_, PanelProc, 0, reinterpret_cast<DWORD_PTR>(this));
  button6_ = MakeControl(L"BUTTON", Wide(caption::kAutoName), kButton, 0, layout::kButton6,
                         kButton6Id, window_, nullptr);
  panel2_ = MakeControl(L"STATIC", L"", SS_NOTIFY | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
                        layout::kPanel2, kPanel2Id, window_, nullptr);
  ::SetWindowSubclass(panel2_, PanelProc, 0, reinterpret_cast<DWORD_PTR>(this));
  ShowOnlyWhatIsInView();
}

void TForm1::BuildLowerControls() {
  if (dir_ != nullptr) return;
  folder_icon_ = ShellIcon(SIID_FOLDER, L"folder", FILE_ATTRIBUTE_DIRECTORY, 0);
  open_folder_icon_ =
      ShellIcon(SIID_FOLDEROPEN, L"folder", FILE_ATTRIBUTE_DIRECTORY, SHGFI_OPENICON);
  // In Panel1 the list comes before the drive selector in tab order.
  // A list shows no text of its own; screen readers take its name from it.
  dir_ = MakeControl(L"LISTBOX", L"Folders",
                     WS_TABSTOP | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY |
                         LBS_NOINTEGRALHEIGHT,
                     WS_EX_CLIENTEDGE, layout::kDir, kDirId, panel1_, &layout::kPanel1.place);
  ::SendMessageW(dir_, LB_SETITEMHEIGHT, 0, Scaled(layout::kDirItemHeight));

  layout::Control drive_box = layout::kDriveComboBox1;
  drive_box.place.height += kDriveListRows * layout::kDirItemHeight;  // with its list open
  drive_combo_box1_ =
      MakeControl(L"COMBOBOX", L"",
                  WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                  0, drive_box, kDriveComboBox1Id, panel1_, &layout::kPanel1.place);
  placed_.back().place = layout::kDriveComboBox1.place;
  ::SendMessageW(drive_combo_box1_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                 Scaled(kDriveFieldHeight));
  ::SendMessageW(drive_combo_box1_, CB_SETITEMHEIGHT, 0, Scaled(layout::kDirItemHeight));
  drive_folders_.emplace(form_.GetServices().drives.Drives());
  for (const Drive& drive : drive_folders_->Drives()) {
    ::SendMessageW(drive_combo_box1_, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(Wide(DriveItemText(drive)).c_str()));
  }

  url_label_ = MakeControl(L"STATIC", Wide(kProjectPage), SS_CENTER | SS_NOPREFIX | SS_NOTIFY, 0,
                           layout::kURLlabel, kURLlabelId, panel1_, &layout::kPanel1.place);
  ::SendMessageW(url_label_, WM_SETFONT, reinterpret_cast<WPARAM>(link_font_), FALSE);
  ::SetWindowSubclass(url_label_, LinkProc, 0, reinterpret_cast<DWORD_PTR>(this));
  SizeLinkToItsText();

  memo1_ = MakeControl(L"EDIT", AboutText(),
                       WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL,
                       WS_EX_CLIENTEDGE, layout::kMemo1, kMemo1Id, panel2_, &layout::kPanel2.place);
  ::SendMessageW(memo1_, WM_SETFONT, reinterpret_cast<WPARAM>(about_font_), FALSE);
  ::SetWindowSubclass(memo1_, MemoProc, 0, reinterpret_cast<DWORD_PTR>(this));

  ShowOnlyWhatIsInView();
}

void TForm1::SizeLinkToItsText() {
  const std::wstring text = Wide(kProjectPage);
  HDC dc = ::GetDC(url_label_);
  const HGDIOBJ old = ::SelectObject(dc, link_font_);
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(url_label_, dc);
  ::SetWindowPos(url_label_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
  for (Placed& placed : placed_) {
    if (placed.control != url_label_) continue;
    placed.place.width = ::MulDiv(size.cx, 96, static_cast<int>(dpi_));
    placed.place.height = ::MulDiv(size.cy, 96, static_cast<int>(dpi_));
  }
}

void TForm1::ApplyFonts() {
  for (const Placed& placed : placed_) {
    HFONT font = window_font_;
    if (placed.control == url_label_) font = link_font_;
    if (placed.control == memo1_) font = about_font_;
    ::SendMessageW(placed.control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
}

void TForm1::PlaceControls() {
  for (const Placed& placed : placed_) {
    int height = Scaled(placed.place.height);
    if (placed.control == drive_combo_box1_) {
      height += Scaled(kDriveListRows * layout::kDirItemHeight);
      ::SendMessageW(drive_combo_box1_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                     Scaled(kDriveFieldHeight));
      ::SendMessageW(drive_combo_box1_, CB_SETITEMHEIGHT, 0, Scaled(layout::kDirItemHeight));
    }
    if (placed.control == dir_) {
      ::SendMessageW(dir_, LB_SETITEMHEIGHT, 0, Scaled(layout::kDirItemHeight));
    }
    ::SetWindowPos(placed.control, nullptr, Scaled(placed.place.left), Scaled(placed.place.top),
                   Scaled(placed.place.width), height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// A control outside the client area can neither be seen nor reached: hidden, it takes no focus
// and screen readers pass it by. The window may be dragged to any size, so this goes control by
// control.
void TForm1::ShowOnlyWhatIsInView() {
  RECT client{};
  ::GetClientRect(window_, &client);
  client.right = ::MulDiv(client.right, 96, static_cast<int>(dpi_));
  client.bottom = ::MulDiv(client.bottom, 96, static_cast<int>(dpi_));
  for (const Placed& placed : placed_) {
    const RECT place = Offset(placed.place, placed.parent);
    RECT overlap{};
    const bool in_view = ::IntersectRect(&overlap, &client, &place) != FALSE;
    const bool visible = (::GetWindowLongPtrW(placed.control, GWL_STYLE) & WS_VISIBLE) != 0;
    if (in_view != visible) ::ShowWindow(placed.control, in_view ? SW_SHOWNA : SW_HIDE);
  }
  HWND focus = ::GetFocus();
  if (focus != nullptr && focus != window_ && !::IsWindowVisible(focus)) {
    HWND next = ::GetNextDlgTabItem(window_, nullptr, FALSE);
    ::SetFocus(next != nullptr ? next : window_);
  }
}

void TForm1::Start() {
  HandleRun([this] { form_.Start(); });
}

void TForm1::Show(int show_command) {
  ::ShowWindow(window_, show_command);
  ::UpdateWindow(window_);
  // Posted messages come before input: the hints are there before the mouse can ask for one.
  ::PostMessageW(window_, kAddHintsMessage, 0, 0);
}

void TForm1::Handle(const Handler& handler) {
  HandleRun([this, &handler] { form_.Run(handler); });
}

void TForm1::HandleRun(const std::function<void()>& run) {
  if (form_.Busy()) return;
  // The state holds the size the window has now, which the user may have dragged it to, so a
  // handler's new size takes effect even when it equals the last one set.
  const SIZE size = OuterSize();
  state_.SetWindowWidth(static_cast<int>(size.cx));
  state_.SetWindowHeight(static_cast<int>(size.cy));
  applied_width_ = static_cast<int>(size.cx);
  applied_height_ = static_cast<int>(size.cy);
  run();
  Render();
  if (form_.TakeDeferredClose()) ::PostMessageW(window_, WM_CLOSE, 0, 0);
}

void TForm1::Render() {
  const int room = Scaled(layout::kButton1.place.width - kButtonCaptionMargin);
  // A long path loses leading folders, as the target does, so the file name stays in view.
  SetText(button1_,
          ButtonText(DisplayForm(state_.SourceText(), WidthIn(button1_, window_font_), room)));
  ::EnableWindow(button1_, state_.CopyEnabled());
  SetText(button4_, ButtonText(state_.AutoExecuteCaption()));
  ::EnableWindow(button4_, state_.AutoExecuteEnabled());
  SetText(button5_, ButtonText(state_.AutoDeleteCaption()));
  SetText(button6_, ButtonText(state_.AutoNameCaption()));
  RenderTarget();

  // Only a change of the state resizes: a size the user dragged to otherwise stays.
  if (state_.WindowWidth() != applied_width_ || state_.WindowHeight() != applied_height_) {
    applied_width_ = state_.WindowWidth();
    applied_height_ = state_.WindowHeight();
    ::SetWindowPos(window_, nullptr, 0, 0, Scaled(applied_width_), Scaled(applied_height_),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (state_.WindowHeight() > kCollapsedWindowHeight) BuildLowerControls();
  RenderChooser();
}

void TForm1::RenderTarget() {
  const FontSize size = state_.TargetFontSize();
  if (applied_target_font_ != size) {
    const int height = size.unit == FontUnit::kPoints
                           ? -::MulDiv(size.value, static_cast<int>(dpi_), 72)
                           : -Scaled(size.value);
    HFONT font = MakeFont(height, FW_BOLD, false, layout::kWindowFontFamily);
    ::SendMessageW(label1_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ReleaseFont(target_font_);
    target_font_ = font;
    applied_target_font_ = size;
  }
  const int width = state_.TargetLabelWidth();
  const int height = state_.TargetLabelHeight();
  for (Placed& placed : placed_) {
    if (placed.control != label1_) continue;
    if (placed.place.width != width || placed.place.height != height) {
      placed.place.width = width;
      placed.place.height = height;
      ::SetWindowPos(label1_, nullptr, 0, 0, Scaled(width), Scaled(height),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  SetText(label1_,
          Wide(DisplayForm(state_.TargetText(), WidthIn(label1_, target_font_), Scaled(width))));
  ::InvalidateRect(label1_, nullptr, TRUE);
}

void TForm1::RepaintTargetNow() {
  RenderTarget();
  ::RedrawWindow(label1_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void TForm1::RenderChooser() {
  if (dir_ == nullptr) return;
  const std::string& chooser = state_.ChooserFolder();
  if (chooser != shown_folder_) {
    shown_folder_ = chooser;
    folder_list_ = FolderList(chooser);
    ::SendMessageW(dir_, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(dir_, LB_RESETCONTENT, 0, 0);
    ::SendMessageW(dir_, LB_INITSTORAGE, folder_list_.Size(), folder_list_.Size() * 32);
    for (std::size_t row = 0; row < folder_list_.Size(); ++row) {
      // The names are there for screen readers; the list draws from the folder list itself.
      ::SendMessageW(dir_, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Wide(folder_list_.NameAt(row)).c_str()));
    }
    const int own_item = static_cast<int>(folder_list_.ChainLength()) - 1;
    if (own_item >= 0) {
      ::SendMessageW(dir_, LB_SETCURSEL, own_item, 0);
      // The whole chain from the root when it fits, else the shown folder among its neighbours.
      RECT list{};
      ::GetClientRect(dir_, &list);
      const int rows = std::max(1, static_cast<int>(list.bottom / Scaled(layout::kDirItemHeight)));
      ::SendMessageW(dir_, LB_SETTOPINDEX, own_item < rows ? 0 : own_item - rows / 2, 0);
    }
    ::SendMessageW(dir_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(dir_, nullptr, TRUE);
  }
  const int drive = drive_folders_->NoteFolder(chooser);
  if (drive >= 0) ::SendMessageW(drive_combo_box1_, CB_SETCURSEL, drive, 0);
}

void TForm1::ChooseDrive(int index) {
  const std::string folder = drive_folders_->FolderFor(index);
  if (folder.empty()) return;
  Handle([&folder](MainWindowState& state, const Services& services) {
    ::tarnwick::ChooseDrive(state, services, folder);
  });
  // A drive that could not be opened leaves the chooser, and so the selection, where it was.
  const int shown = DriveIndexOf(state_.ChooserFolder(), drive_folders_->Drives());
  if (shown >= 0) ::SendMessageW(drive_combo_box1_, CB_SETCURSEL, shown, 0);
}

void TForm1::ActivateFolder(int row, bool by_double_click) {
  if (row < 0) return;
  const std::string folder = folder_list_.PathAt(static_cast<std::size_t>(row));
  if (folder.empty()) return;
  Handle([&folder, by_double_click](MainWindowState& state, const Services& services) {
    ::tarnwick::ActivateFolder(state, services, folder, by_double_click);
  });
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
    if (focus == dir_ && dir_ != nullptr) {
      if (!repeated)
        ActivateFolder(static_cast<int>(::SendMessageW(dir_, LB_GETCURSEL, 0, 0)), false);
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
      OnCommand(LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l));
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      return OnControlColor(reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l), message, w, l);
    case WM_DRAWITEM:
      OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
      return TRUE;
    case WM_MEASUREITEM:
      OnMeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(l));
      return TRUE;
    case WM_SIZE:
      if (dir_ == nullptr && window_font_ != nullptr && ::IsWindowVisible(window_)) {
        // Dragged taller by hand: the chooser comes into view.
        RECT client{};
        ::GetClientRect(window_, &client);
        if (::MulDiv(client.bottom, 96, static_cast<int>(dpi_)) > layout::kPanel1.place.top) {
          BuildLowerControls();
          RenderChooser();
        }
      }
      if (window_font_ != nullptr) ShowOnlyWhatIsInView();
      return 0;
    case WM_ACTIVATE:
      // The keyboard focus goes back to the control that had it.
      if (LOWORD(w) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        if (focus != nullptr && ::IsChild(window_, focus)) last_focus_ = focus;
      } else if (HIWORD(w) == 0) {
        HWND focus = last_focus_ != nullptr && ::IsWindowVisible(last_focus_) &&
                             ::IsWindowEnabled(last_focus_)
                         ? last_focus_
                         : ::GetNextDlgTabItem(window_, nullptr, FALSE);
        if (focus != nullptr) ::SetFocus(focus);
        return 0;
      }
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

void TForm1::OnCommand(int id, int code, HWND control) {
  switch (id) {
    case kButton1Id:
      if (code == BN_CLICKED) Handle(::tarnwick::Button1Click);
      break;
    case kButton2Id:
      if (code == BN_CLICKED) Handle(::tarnwick::Button2Click);
      break;
    case kButton3Id:
      if (code == BN_CLICKED) Handle(::tarnwick::Button3Click);
      break;
    case kButton4Id:
      if (code == BN_CLICKED) Handle(::tarnwick::Button4Click);
      break;
    case kButton5Id:
      if (code == BN_CLICKED) Handle(::tarnwick::Button5Click);
      break;
    case kButton6Id:
      if (code == BN_CLICKED) Handle(::tarnwick::Button6Click);
      break;
    case kLabel1Id:
      if (code == STN_DBLCLK) Handle(::tarnwick::Label1DblClick);
      break;
    case kPanel2Id:
      if (code == STN_DBLCLK) Handle(::tarnwick::Panel2DblClick);
      break;
    case kURLlabelId:
      if (code == STN_CLICKED) Handle(::tarnwick::URLlabelClick);
      break;
    case kDirId:
      if (code == LBN_DBLCLK) {
        // A double-click below the last folder opens nothing.
        POINT point{GET_X_LPARAM(::GetMessagePos()), GET_Y_LPARAM(::GetMessagePos())};
        ::ScreenToClient(control, &point);
        const LRESULT hit =
            ::SendMessageW(control, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
        if (HIWORD(hit) == 0) ActivateFolder(LOWORD(hit), true);
      }
      break;
    case kDriveComboBox1Id: {
      const int index = static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0));
      const bool dropped = ::SendMessageW(control, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
      // Chosen from the open list, or stepped to with the keys while it is closed.
      if (code == CBN_SELENDOK || (code == CBN_SELCHANGE && !dropped)) {
        const int shown = DriveIndexOf(state_.ChooserFolder(), drive_folders_->Drives());
        if (code == CBN_SELENDOK || index != shown) ChooseDrive(index);
      }
      break;
    }
    default:
      break;
  }
}

LRESULT TForm1::OnControlColor(HDC dc, HWND control, UINT message, WPARAM w, LPARAM l) {
  if (control == label1_) {
    ::SetTextColor(dc, ColorOf(layout::kTargetTextColor));
    ::SetBkColor(dc, ColorOf(layout::kTargetBackground));
    return reinterpret_cast<LRESULT>(target_brush_);
  }
  if (control == memo1_ && memo1_ != nullptr) {
    ::SetTextColor(dc, ColorOf(layout::kAboutTextColor));
    ::SetBkColor(dc, ColorOf(layout::kAboutBackground));
    return reinterpret_cast<LRESULT>(about_brush_);
  }
  if (control == url_label_ && url_label_ != nullptr) {
    ::SetTextColor(dc, ColorOf(layout::kLinkColor));
    ::SetBkColor(dc, ColorOf(layout::kLinkBackground));
    return reinterpret_cast<LRESULT>(link_brush_);
  }
  return ::DefWindowProcW(window_, message, w, l);
}

void TForm1::OnMeasureItem(MEASUREITEMSTRUCT& item) {
  if (item.CtlID == kDriveComboBox1Id && item.itemID == static_cast<UINT>(-1)) {
    item.itemHeight = static_cast<UINT>(Scaled(kDriveFieldHeight));
  } else {
    item.itemHeight = static_cast<UINT>(Scaled(layout::kDirItemHeight));
  }
}

void TForm1::OnDrawItem(const DRAWITEMSTRUCT& item) {
  if (item.itemID == static_cast<UINT>(-1)) {
    if ((item.itemState & ODS_FOCUS) != 0) ::DrawFocusRect(item.hDC, &item.rcItem);
    return;
  }
  HICON icon = nullptr;
  std::wstring text;
  int indent = 0;
  if (item.CtlID == kDirId) {
    const auto row = static_cast<std::size_t>(item.itemID);
    icon = folder_list_.OnChain(row) ? open_folder_icon_ : folder_icon_;
    text = Wide(folder_list_.NameAt(row));
    indent = Scaled(kIndentPerLevel * static_cast<int>(folder_list_.DepthAt(row)));
  } else if (item.CtlID == kDriveComboBox1Id && drive_folders_.has_value() &&
             item.itemID < drive_folders_->Drives().size()) {
    const Drive& drive = drive_folders_->Drives()[item.itemID];
    const std::wstring root = Wide(drive.root);
    const UINT type = ::GetDriveTypeW(root.c_str());
    auto [known, added] = drive_icons_.try_emplace(type, nullptr);
    if (added) known->second = ShellIcon(DriveIconId(type), root, 0, 0);
    icon = known->second;
    text = Wide(DriveItemText(drive));
  } else {
    return;
  }

  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  HDC dc = item.hDC;
  RECT rect = item.rcItem;
  ::FillRect(dc, &rect, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const int icon_size = Scaled(kIconSize);
  int x = rect.left + Scaled(2) + indent;
  if (icon != nullptr) {
    ::DrawIconEx(dc, x, rect.top + (rect.bottom - rect.top - icon_size) / 2, icon, icon_size,
                 icon_size, 0, nullptr, DI_NORMAL);
  }
  x += icon_size + Scaled(3);
  RECT text_rect{x, rect.top, rect.right, rect.bottom};
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &text_rect,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_COMBOBOXEDIT) == 0) {
    ::DrawFocusRect(dc, &rect);
  }
}

void TForm1::OnDpiChanged(UINT dpi, const RECT& suggested) {
  dpi_ = dpi;
  MakeFonts();
  ApplyFonts();
  ::SendMessageW(label1_, WM_SETFONT, 0, FALSE);
  PlaceControls();
  if (url_label_ != nullptr) SizeLinkToItsText();
  ::SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  RenderTarget();
  ::InvalidateRect(window_, nullptr, TRUE);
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
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(panel, &paint);
      RECT rect{};
      ::GetClientRect(panel, &rect);
      ::FillRect(dc, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
      ::DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
      if (panel == self->panel1_) {
        const std::wstring caption = Wide(layout::kPanel1Caption);
        const HGDIOBJ old = ::SelectObject(dc, self->window_font_);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
        ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rect,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(dc, old);
      }
      ::EndPaint(panel, &paint);
      return 0;
    }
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
      reinterpret_cast<TForm1*>(form)->Handle(::tarnwick::Memo1DblClick);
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
