#include "win32/station_window_win32.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "console/control_table.h"
#include "platform/drive_c.h"
#include "platform/text/text_encoding.h"
#include "win32/station_font.h"

namespace vantrel {
namespace {

constexpr const wchar_t* kWindowClass = L"VantrelStationWindow";
constexpr const wchar_t* kErrorBoxClass = L"VantrelErrorBox";
constexpr int kFirstControlId = 100;
constexpr int kReportLinkId = 90;
constexpr int kStatusLineId = 91;
// The status line and the report's link, one under the other, below the
// lowest list with a gap: the client area reaches at least to their bottom.
int LinesTop() {
  const ControlPlace& lowest = Control(ControlId::ListBox3).place;
  return lowest.top + lowest.height + 4;
}
// The status line takes 18 pixels with its gap, the link 16, and 4 remain below: with the top at
// 400 the link starts at 418 and the bottom is 438. BuildControls places the lines with the same
// 18 and 16, so change them together.
int LinesBottom() {
  return LinesTop() + 18 + 16 + 4;
}
// The same number as the status line's id does no harm: the two controls have different parents,
// and each parent's procedure sees only its own children's commands.
constexpr int kErrorOkId = 91;

// CreateWindowExW's last argument, the station object, arrives with WM_NCCREATE and is kept in the
// window's user data for later messages. A message that comes before it finds null there, so
// callers must test the result.
Win32StationWindow* StationOf(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  return reinterpret_cast<Win32StationWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Win32StationWindow* station = StationOf(window, message, lParam);
  // While CreateWindowExW is still running, the constructor has not yet stored the new handle, and
  // the member Handle() passes that stored handle to DefWindowProcW. Messages sent during creation
  // therefore go to the default procedure directly.
  if (station && station->Handle() == window) return station->Handle(message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK ErrorBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  Win32StationWindow* station = StationOf(box, message, lParam);
  // IDCANCEL is the command that dialog keyboard handling sends for Esc.
  const bool ok =
      message == WM_COMMAND && (LOWORD(wParam) == kErrorOkId || LOWORD(wParam) == IDCANCEL);
  // WM_CLOSE must not reach the default procedure, which would destroy the box but leave the main
  // window disabled and errorBox_ set.
  if (station && (ok || message == WM_CLOSE)) {
    station->CloseErrorBox();
    return 0;
  }
  return DefWindowProcW(box, message, wParam, lParam);
}

// Registers both classes once per process; a second station window finds them there.
void RegisterClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  for (const wchar_t* name : {kWindowClass, kErrorBoxClass}) {
    WNDCLASSW windowClass{};
    // Comparing pointers is enough, as the list holds the constants themselves.
    windowClass.lpfnWndProc = name == kWindowClass ? WindowProcedure : ErrorBoxProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = name;
    RegisterClassW(&windowClass);
  }
}

std::wstring WindowText(HWND window) {
  // One more character leaves room for the terminating null that GetWindowTextW writes; the resize
  // then cuts the text to the count really copied. "abc" takes a buffer of 4 and ends with 3.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

void RaiseRunningStationWindow() {
  const HWND running = FindWindowW(kWindowClass, nullptr);
  if (!running) return;
  if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
  // While the station's error box waits for an answer, the window is disabled
  // and the box is the one to bring forward.
  SetForegroundWindow(GetLastActivePopup(running));
}

// The message box holds the caller until it is answered; only then is the running window brought
// forward, so that the box does not end up behind it.
void TellStationRunsAlready(const std::string& message) {
  MessageBoxW(nullptr, WideFromUtf8(message).c_str(), L"Vantrel",
              MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
  RaiseRunningStationWindow();
}

// For text that comes from the station, which first has to be brought to UTF-8. Captions of the
// layout are UTF-8 already and go through WideFromUtf8 alone.
std::wstring WideStationText(const std::string& bytes) {
  return WideFromUtf8(StationTextAsUtf8(bytes));
}

Win32StationWindow::Win32StationWindow(StationLoop& loop, StationStop& stop, PostedTasks& posted,
                                       const std::vector<std::string>& clockTexts)
    : loop_(loop), stop_(stop), posted_(posted) {
  RegisterClasses();
  const WindowLayout& layout = StationWindowLayout();
  font_ = CreateStationFont();
  // Measured in the font that the system gives for the layout's.
  HDC screen = GetDC(nullptr);
  const HGDIOBJ before = SelectObject(screen, font_);
  fitted_ = FitLayout(
      [screen](std::string_view text) {
        const std::wstring wide = WideFromUtf8(std::string(text));
        SIZE size{};
        GetTextExtentPoint32W(screen, wide.c_str(), static_cast<int>(wide.size()), &size);
        return static_cast<int>(size.cx);
      },
      clockTexts);
  SelectObject(screen, before);
  ReleaseDC(nullptr, screen);
  // The layout's height, and more when the frame leaves too little of it for
  // the two lines under the lists.
  constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT needed{0, 0, fitted_.WindowWidth(), LinesBottom()};
  AdjustWindowRectEx(&needed, kStyle, FALSE, 0);
  const int height = std::max<int>(layout.height, static_cast<int>(needed.bottom - needed.top));
  window_ = CreateWindowExW(0, kWindowClass, WideFromUtf8(layout.caption).c_str(), kStyle,
                            CW_USEDEFAULT, CW_USEDEFAULT, fitted_.WindowWidth(), height, nullptr,
                            nullptr, GetModuleHandleW(nullptr), this);
  BuildControls();
}

Win32StationWindow::~Win32StationWindow() {
  if (errorBox_) DestroyWindow(errorBox_);
  // After WM_CLOSE the window is already destroyed although window_ still holds its handle, hence
  // IsWindow. The font goes last because the controls draw with it.
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
  if (font_) DeleteObject(font_);
}

void Win32StationWindow::BuildControls() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  int id = kFirstControlId;
  HDC context = GetDC(window_);
  SelectObject(context, font_);
  for (const ControlEntry& control : StationControls()) {
    // A timer has no window and uses up no id, so ids run on from 100 without gaps. ChildOf finds
    // nothing for it, and changes addressed to it are dropped.
    if (control.kind == ControlKind::Timer) continue;
    const ControlPlace p = fitted_.Place(control.place);
    const wchar_t* windowClass = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD extended = 0;
    int width = p.width;
    switch (control.kind) {
      case ControlKind::Label: {
        style |= SS_LEFT | SS_NOPREFIX;
        // A label is never cut short: it grows to its caption, which the
        // fitted layout leaves room for.
        SIZE size{};
        const std::wstring caption = WideFromUtf8(control.text);
        GetTextExtentPoint32W(context, caption.c_str(), static_cast<int>(caption.size()), &size);
        // A place 40 wide with a caption measuring 57 gives a label 57 wide.
        width = std::max<int>(width, size.cx);
        break;
      }
      case ControlKind::Edit:
        windowClass = L"EDIT";
        style |= WS_TABSTOP | ES_AUTOHSCROLL;
        extended = WS_EX_CLIENTEDGE;
        editIds_[id] = control.id;
        break;
      case ControlKind::CheckBox:
        windowClass = L"BUTTON";
        style |= WS_TABSTOP | BS_AUTOCHECKBOX;
        checkBoxId_ = id;
        break;
      default:  // the lists and the directory views
        windowClass = L"LISTBOX";
        // LBS_NOINTEGRALHEIGHT keeps the list at exactly the layout's height instead of shrinking
        // it to whole rows; LinesTop() counts on that height. LBS_NOSEL makes the lists for
        // reading only.
        style |= WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOSEL;
        extended = WS_EX_CLIENTEDGE;
        break;
    }
    HWND child = CreateWindowExW(
        extended, windowClass, WideFromUtf8(control.text).c_str(), style, p.left, p.top, width,
        p.height, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    controls_[control.id] = child;
    ++id;
  }
  ReleaseDC(window_, context);
  // Under the lists: what the station last told the operator, or what it
  // waits for, and the report's link; both inside the client area, whatever
  // the frame takes of the window, and shortened with an ellipsis.
  RECT client{};
  GetClientRect(window_, &client);
  // Leaves 16 pixels on either side, so a client width of 600 gives 568; never less than 100.
  const int lineWidth = std::max<int>(static_cast<int>(client.right) - 32, 100);
  const int statusTop = LinesTop();
  const int linkTop = statusTop + 18;
  // Without SS_NOTIFY a static control lets the mouse through to its parent: there would be no
  // click on the link and no tooltip on either line.
  statusLine_ = CreateWindowExW(
      0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_NOTIFY | SS_ENDELLIPSIS,
      16, statusTop, lineWidth, 16, window_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusLineId)), instance, nullptr);
  // Created without WS_VISIBLE: the link appears when ReportWritten has a report to name.
  reportLink_ = CreateWindowExW(
      0, L"STATIC", L"", WS_CHILD | SS_LEFT | SS_NOPREFIX | SS_NOTIFY | SS_PATHELLIPSIS, 16,
      linkTop, lineWidth, 16, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kReportLinkId)),
      instance, nullptr);
  for (HWND line : {statusLine_, reportLink_})
    SendMessageW(line, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  // Each line's whole text as a tooltip, asked for when it shows: what the
  // ellipsis left out is there.
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance, nullptr);
  // Setting a maximum width also lets the tooltip break a long text over several lines.
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, lineWidth);
  for (HWND line : {statusLine_, reportLink_}) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // TTF_IDISHWND says that uId is the line's window handle, which the WM_NOTIFY handler relies
    // on to read its text. TTF_SUBCLASS lets the tooltip watch the line's mouse messages by
    // itself.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(line);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void Win32StationWindow::Show() {
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
}

HWND Win32StationWindow::ChildOf(ControlId control) const {
  const auto found = controls_.find(control);
  return found == controls_.end() ? nullptr : found->second;
}

// Drawing is off while the list is refilled, to avoid flicker. Turning it on again paints nothing
// by itself, so the list is invalidated afterwards.
void Win32StationWindow::FillList(HWND list, const std::vector<std::wstring>& lines) {
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (const std::wstring& line : lines)
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

// The station tells a box's text at each change, the operator's typing
// too: a box that already shows it is left alone, its caret where the
// typist left it; a text the station replaced keeps the caret's place.
void Win32StationWindow::TextChanged(ControlId control, const std::string& text) {
  HWND edit = ChildOf(control);
  if (!edit) return;
  const std::wstring wide = WideStationText(text);
  if (WindowText(edit) == wide) return;
  DWORD from = 0, to = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  const bool focused = GetFocus() == edit;
  settingText_ = true;
  SetWindowTextW(edit, wide.c_str());
  settingText_ = false;
  if (!focused) return;
  const auto length = static_cast<DWORD>(wide.size());
  SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(std::min(from, length)),
               static_cast<LPARAM>(std::min(to, length)));
}

void Win32StationWindow::CheckChanged(ControlId control, bool checked) {
  // BM_SETCHECK sends no BN_CLICKED, so no flag like settingText_ is needed here.
  if (HWND box = ChildOf(control))
    SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Win32StationWindow::LineAppended(ControlId control, const std::string& line) {
  if (HWND list = ChildOf(control)) {
    const std::wstring text = WideStationText(line);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

void Win32StationWindow::LinesCleared(ControlId control) {
  if (HWND list = ChildOf(control)) SendMessageW(list, LB_RESETCONTENT, 0, 0);
}

// A tree of the path's folders, as a directory view shows it: the drive, each
// folder on the way indented one step further, then the subfolders.
void Win32StationWindow::DirectoryChanged(ControlId control, const std::string& directory,
                                          const std::vector<std::string>& subfolders) {
  if (HWND list = ChildOf(control)) {
    std::vector<std::wstring> lines;
    const std::vector<std::string> parts = SplitPathComponents(directory);
    // The parts "C:", "a" and "b" give "C:\", "a" after two spaces and "b" after four; subfolders
    // then follow after six. Only the drive gets a backslash.
    for (std::size_t i = 0; i < parts.size(); ++i)
      lines.push_back(std::wstring(i * 2, L' ') + WideStationText(parts[i] + (i ? "" : "\\")));
    for (const std::string& subfolder : subfolders)
      lines.push_back(std::wstring(parts.size() * 2, L' ') + WideStationText(subfolder));
    FillList(list, lines);
  }
}

void Win32StationWindow::EntriesChanged(ControlId control,
                                        const std::vector<std::string>& entries) {
  if (HWND list = ChildOf(control)) {
    std::vector<std::wstring> lines;
    for (const std::string& entry : entries) lines.push_back(WideStationText(entry));
    FillList(list, lines);
  }
}

void Win32StationWindow::ShowStatusLine(const std::string& text) {
  SetWindowTextW(statusLine_, WideStationText(text).c_str());
}

void Win32StationWindow::Repaint() {
  if (IsWindowVisible(window_)) {
    InvalidateRect(window_, nullptr, TRUE);
    // Paints at once instead of when the message loop next runs, so the window is up to date even
    // if the caller goes on working.
    UpdateWindow(window_);
  }
}

// One box at a time: a failure while it is open joins it; each distinct
// message stays in it, with how often it came, until the operator closes it.
void Win32StationWindow::ShowError(const std::string& title, const std::string& said) {
  const std::string message = BoxSentence(said);
  errors_.Add(message);
  const std::string summary = errors_.Summary("\r\n");
  const std::string all = message + (summary.empty() ? "" : "\r\n\r\n" + summary);
  if (!errorBox_) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    RECT frame{};
    GetWindowRect(window_, &frame);
    errorBox_ = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, kErrorBoxClass,
                                WideStationText(title).c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                frame.left + 60, frame.top + 200, 500, 190, window_, nullptr,
                                instance, this);
    HWND icon = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, 14, 14, 32,
                                32, errorBox_, nullptr, instance, nullptr);
    SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_ERROR)), 0);
    errorText_ = CreateWindowExW(0, L"EDIT", L"",
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY,
                                 60, 14, 420, 100, errorBox_, nullptr, instance, nullptr);
    HWND ok = CreateWindowExW(
        0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 205, 124, 80, 24, errorBox_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kErrorOkId)), instance, nullptr);
    for (HWND child : {errorText_, ok})
      SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    EnableWindow(window_, FALSE);  // while the box is open the window takes no input
    ShowWindow(errorBox_, SW_SHOWNORMAL);
  }
  SetWindowTextW(errorText_, WideStationText(all).c_str());
}

void Win32StationWindow::ReportWritten(const std::string& path,
                                       const std::filesystem::path& hostPath) {
  // The link shows the station's spelling of the path, but a click opens this host path.
  reportHostPath_ = hostPath;
  SetWindowTextW(reportLink_, (L"Night report: " + WideStationText(path)).c_str());
  // SW_SHOWNA shows the link without activating it, so the operator's typing is not interrupted.
  ShowWindow(reportLink_, SW_SHOWNA);
}

void Win32StationWindow::CloseErrorBox() {
  if (!errorBox_) return;
  // Enabled before the box is destroyed: with its owner still disabled, Windows would activate
  // some other program's window instead.
  EnableWindow(window_, TRUE);
  DestroyWindow(errorBox_);
  errorBox_ = nullptr;
  errors_.Dismissed();
  SetForegroundWindow(window_);
}

LRESULT Win32StationWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      if (id == kReportLinkId && code == STN_CLICKED && !reportHostPath_.empty()) {
        ShellExecuteW(window_, L"open", reportHostPath_.wstring().c_str(), nullptr, nullptr,
                      SW_SHOWNORMAL);
        return 0;
      }
      if (code == EN_CHANGE && !settingText_) {
        const auto edit = editIds_.find(id);
        if (edit != editIds_.end()) {
          loop_.OperatorEdit(edit->second,
                             Utf8FromWide(WindowText(reinterpret_cast<HWND>(lParam))));
          return 0;
        }
      }
      if (code == BN_CLICKED && id == checkBoxId_) {
        const bool checked =
            SendMessageW(reinterpret_cast<HWND>(lParam), BM_GETCHECK, 0, 0) == BST_CHECKED;
        loop_.OperatorEdit(ControlId::CheckBox1, checked ? "1" : "0");
        return 0;
      }
      break;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->hwndFrom == tooltip_ && header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        tooltipText_ = WindowText(reinterpret_cast<HWND>(header->idFrom));
        info->lpszText = tooltipText_.data();
        return 0;
      }
      break;
    }
    case WM_TIMER:
      KillTimer(window_, wParam);
      loop_.OnDue();
      return 0;
    case kPostedWork:
      for (const auto& work : posted_.Take()) work();
      return 0;
    case WM_CTLCOLORSTATIC:
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CLOSE:
      // A close while a task runs waits for its end; a second one closes at once.
      if (stop_.WindowCloses()) DestroyWindow(window_);
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // A log-off, a shut-down or an update's restart ends the process once
      // this returns: the close runs now, inside a running task if need be
      // (the exit script launched once, the night's progress kept).
      if (wParam) stop_.SessionEnds();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace vantrel
