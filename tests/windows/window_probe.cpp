// Drives the station's Win32 window from outside, as a user would, through
// window messages: finds the window and every control of the station's layout
// at its place, reads the clock in Edit7, types into Edit11 and Edit13 and sees
// the effects, then closes the window. Prints what it found; exits 0 when all
// held.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/control_table.h"
#include "console/window/fitted_layout.h"
#include "win32/station_font.h"

namespace {

using Clock = std::chrono::steady_clock;

// What wakes a wait: a change in the watched folder (the station's output
// file grows there with each line) and, once the window is found, the
// station's process ending.
HANDLE folderChanges = INVALID_HANDLE_VALUE;
HANDLE station = nullptr;

// Whether `done` holds, asked again after each change, until the deadline.
bool WaitUntil(const std::function<bool()>& done, int seconds) {
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    HANDLE wakers[2] = {folderChanges, station};
    // A window's own changes (it shows, it closes) leave no trace in the
    // folder: they are looked for a few times a second as well.
    const DWORD woke = WaitForMultipleObjects(station ? 2 : 1, wakers, FALSE,
                                              static_cast<DWORD>(std::min<long long>(left, 250)));
    if (woke == WAIT_OBJECT_0) {
      FindNextChangeNotification(folderChanges);
    } else if (woke != WAIT_TIMEOUT || Clock::now() >= deadline) {
      return done();  // the deadline, or the station has ended: nothing changes any more
    }
  }
  return true;
}

std::wstring Utf8(std::string_view text) {
  std::wstring wide(text.size(), L'\0');
  wide.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          static_cast<int>(wide.size()))));
  return wide;
}

std::wstring Text(HWND window) {
  wchar_t text[512] = {};
  SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

bool ListHolds(HWND list, const std::wstring& line) {
  const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[512] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    if (line == text) return true;
  }
  return false;
}

// The font the station's window asks for; the caller deletes it.
HFONT LayoutFont() {
  return vantrel::CreateStationFont();
}

// How wide a control's text is in the font the window asks for, whatever
// font the system gives for it (a font handle is the station process's own).
int TextWidth(HWND control) {
  HFONT font = LayoutFont();
  HDC context = GetDC(control);
  SelectObject(context, font);
  const std::wstring text = Text(control);
  SIZE size{};
  GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
  ReleaseDC(control, context);
  DeleteObject(font);
  return size.cx;
}

int failures = 0;
void Check(bool held, const std::string& what) {
  std::printf("%s %s\n", held ? "ok" : "FAILED", what.c_str());
  if (!held) ++failures;
}

// Whether `window`, or the box it waits on, comes to the front before the
// deadline. Looked at every millisecond: on a display with no window manager,
// Wine can hand the front to the desktop again moments after a window took
// it, as the X server's focus events catch up.
bool ComesToTheFront(HWND window, int seconds) {
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  while (GetForegroundWindow() != window && GetForegroundWindow() != GetLastActivePopup(window)) {
    if (Clock::now() >= deadline) return false;
    Sleep(1);
  }
  return true;
}

std::string Described(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  const std::wstring kind = ClassOf(window);
  return "window of class " + std::string(kind.begin(), kind.end()) + " of process " +
         std::to_string(process);
}

// A second Vantrel.exe on the station's drive says in a box that a station
// runs there, and brings that station's window to the front once the box is
// answered; it ends with exit code 3.
void SecondStart(HWND window, const std::wstring& program, const std::wstring& drive) {
  std::wstring commandLine = L"\"" + program + L"\" --drive-c \"" + drive + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION second{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &second)) {
    Check(false, "the second Vantrel.exe starts");
    return;
  }
  const auto boxOfSecond = [&] {
    HWND box = nullptr;
    while ((box = FindWindowExW(nullptr, box, L"#32770", L"Vantrel"))) {
      DWORD owner = 0;
      GetWindowThreadProcessId(box, &owner);
      if (owner == second.dwProcessId) return box;
    }
    return static_cast<HWND>(nullptr);
  };
  HWND box = nullptr;
  Check(WaitUntil([&] { return (box = boxOfSecond()); }, 60), "the second start shows a box");
  if (box) {
    std::wstring said;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM text) -> BOOL {
          if (ClassOf(child) == L"Static") *reinterpret_cast<std::wstring*>(text) += Text(child);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&said));
    std::printf("box: %ls\n", said.c_str());
    Check(said.starts_with(L"A station already runs on drive C: "),
          "the box says that a station runs on the drive");
    std::printf("in front while the box shows: %s\n", Described(GetForegroundWindow()).c_str());
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  const bool cameToTheFront = ComesToTheFront(window, 30);
  const bool ended = WaitForSingleObject(second.hProcess, 60000) == WAIT_OBJECT_0;
  DWORD code = 0;
  GetExitCodeProcess(second.hProcess, &code);
  Check(ended && code == 3, "the second start ends with exit code 3");
  Check(cameToTheFront, "the running station's window (or its error box) came to the front");
  if (!cameToTheFront)
    std::printf("in front instead: %s\n", Described(GetForegroundWindow()).c_str());
  CloseHandle(second.hProcess);
  CloseHandle(second.hThread);
}

// Types `keys` into `edit` over its whole text, one WM_CHAR at a time, as
// the keyboard sends them to the box that has the focus.
void Type(HWND edit, const std::wstring& keys) {
  // The focus is the window's thread's to give: the probe joins its input.
  const DWORD windowThread = GetWindowThreadProcessId(edit, nullptr);
  AttachThreadInput(GetCurrentThreadId(), windowThread, TRUE);
  SetForegroundWindow(GetParent(edit));
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  for (const wchar_t key : keys) SendMessageW(edit, WM_CHAR, key, 1);
  AttachThreadInput(GetCurrentThreadId(), windowThread, FALSE);
}

// Writes what the window shows, frame and all, as a 24-bit BMP file.
bool SaveScreenshot(HWND window, const std::wstring& file) {
  RECT box{};
  GetWindowRect(window, &box);
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  SelectObject(memory, bitmap);
  // What the screen shows where the window is: another process's window
  // does not draw itself into this one's bitmap.
  // The scripts' console windows are hidden first.
  DWORD stationProcess = 0;
  GetWindowThreadProcessId(window, &stationProcess);
  struct Hide {
    DWORD station;
  } hide{stationProcess};
  EnumWindows(
      [](HWND candidate, LPARAM context) -> BOOL {
        DWORD owner = 0;
        GetWindowThreadProcessId(candidate, &owner);
        if (owner != reinterpret_cast<Hide*>(context)->station && IsWindowVisible(candidate))
          ShowWindow(candidate, SW_HIDE);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&hide));
  SetForegroundWindow(window);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(500);
  BitBlt(memory, 0, 0, width, height, screen, box.left, box.top, SRCCOPY);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  const DWORD rowBytes = ((static_cast<DWORD>(width) * 3 + 3) / 4) * 4;
  std::string pixels(rowBytes * static_cast<DWORD>(height), '\0');
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
            reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  BITMAPFILEHEADER fileHeader{};
  fileHeader.bfType = 0x4D42;
  fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
  fileHeader.bfSize = fileHeader.bfOffBits + static_cast<DWORD>(pixels.size());
  FILE* out = _wfopen(file.c_str(), L"wb");
  if (!out) return false;
  std::fwrite(&fileHeader, sizeof fileHeader, 1, out);
  std::fwrite(&header, sizeof header, 1, out);
  std::fwrite(pixels.data(), 1, pixels.size(), out);
  return std::fclose(out) == 0;
}

// Whether the window's font draws every caption of the layout: a glyph that
// the font lacks shows as a block.
int CheckCaptions() {
  HFONT font = LayoutFont();
  HDC context = GetDC(nullptr);
  const HGDIOBJ before = SelectObject(context, font);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(context, LF_FACESIZE, face);
  std::printf("font: %ls, character set %d\n", face, GetTextCharset(context));
  for (const vantrel::ControlEntry& control : vantrel::StationControls()) {
    const std::wstring text = vantrel::WideFromUtf8(std::string(control.text));
    std::vector<WORD> glyphs(text.size());
    GetGlyphIndicesW(context, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                     GGI_MARK_NONEXISTING_GLYPHS);
    Check(std::find(glyphs.begin(), glyphs.end(), 0xFFFF) == glyphs.end(),
          "the font draws every letter of \"" + std::string(control.text) + "\"");
  }
  SelectObject(context, before);
  ReleaseDC(nullptr, context);
  DeleteObject(font);
  return failures == 0 ? 0 : 1;
}

}  // namespace

namespace {

// A dialog window (an installer's) whose title holds `title`.
HWND FindPage(const std::wstring& title) {
  struct Search {
    std::wstring title;
    HWND found = nullptr;
  } search{title};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto& look = *reinterpret_cast<Search*>(param);
        wchar_t kind[16] = {}, shown[200] = {};
        GetClassNameW(window, kind, 16);
        GetWindowTextW(window, shown, 200);
        if (wcscmp(kind, L"#32770") != 0 ||
            std::wstring_view(shown).find(look.title) == std::wstring_view::npos)
          return TRUE;
        look.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The static texts of `dialog` and of the page it holds, as shown now.
std::vector<HWND> ShownTexts(HWND dialog) {
  std::vector<HWND> texts;
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM found) -> BOOL {
        wchar_t kind[16] = {};
        GetClassNameW(child, kind, 16);
        if (_wcsicmp(kind, L"Static") == 0 && IsWindowVisible(child))
          reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts;
}

std::wstring TextsOf(HWND dialog) {
  std::wstring all;
  for (HWND text : ShownTexts(dialog)) all += Text(text) + L"\n";
  return all;
}

// Every text on `dialog` (an installer's page) fits its control as the
// control wraps it: no line is cut off below.
void PageTextsFit(HWND dialog) {
  int measured = 0;
  for (HWND text : ShownTexts(dialog)) {
    std::wstring words(static_cast<std::size_t>(GetWindowTextLengthW(text)) + 1, L'\0');
    words.resize(static_cast<std::size_t>(
        GetWindowTextW(text, words.data(), static_cast<int>(words.size()))));
    if (words.empty()) continue;
    RECT client{};
    GetClientRect(text, &client);
    HDC dc = GetDC(text);
    // The page's font is the installer's own handle, of no use in this
    // process: the same font is made here, as the pages' dialogs name it.
    const HFONT font =
        CreateFontW(-MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                    FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Shell Dlg");
    const HGDIOBJ before = SelectObject(dc, font);
    RECT needed{0, 0, client.right, 0};
    DrawTextW(dc, words.c_str(), static_cast<int>(words.size()), &needed,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, before);
    DeleteObject(font);
    ReleaseDC(text, dc);
    ++measured;
    Check(needed.bottom <= client.bottom,
          "the text fits its control (" + std::to_string(needed.bottom) + " of " +
              std::to_string(client.bottom) +
              " pixels high): " + vantrel::Utf8FromWide(std::wstring_view(words).substr(0, 60)));
  }
  Check(measured > 0, "the page shows a text");
}

// The page that `dialog` shows, left with Cancel, as an operator who only
// looked would.
int TextsFit(HWND dialog) {
  PageTextsFit(dialog);
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  return failures == 0 ? 0 : 1;
}

// Each page of an installer, from the one shown to its end, its texts
// checked, and left with its default button (Next, Install, Finish) once the
// installer lets it go on.
int WalkPages(HWND dialog) {
  for (int page = 0; page < 12 && IsWindow(dialog); ++page) {
    const std::wstring shown = TextsOf(dialog);
    if (shown.find_first_not_of(L'\n') == std::wstring::npos) break;  // it closes
    std::printf("page %d\n", page + 1);
    // The page that installs tells the installer's own steps as they go.
    if (!FindWindowExW(FindWindowExW(dialog, nullptr, L"#32770", nullptr), nullptr,
                       L"msctls_progress32", nullptr))
      PageTextsFit(dialog);
    // Pressed again every 2 s while the page stays: it may not have been ready.
    for (int look = 0; look < 240 && IsWindow(dialog) && TextsOf(dialog) == shown; ++look) {
      if (look % 8 == 0 && IsWindowEnabled(GetDlgItem(dialog, IDOK)))
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
      Sleep(250);
    }
  }
  for (int look = 0; look < 40 && IsWindow(dialog); ++look) Sleep(250);
  Check(!IsWindow(dialog), "the installer ends at its last page");
  return failures == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv);

int wmain(int argc, wchar_t** argv) {
  if (argc == 2 && wcscmp(argv[1], L"captions") == 0) return CheckCaptions();
  // An installer's page, found by a word of its window's title.
  if (argc == 3 && (wcscmp(argv[1], L"texts-fit") == 0 || wcscmp(argv[1], L"walk-pages") == 0)) {
    HWND page = nullptr;
    for (int look = 0; look < 240 && !(page = FindPage(argv[2])); ++look) Sleep(250);
    Check(page != nullptr, "the page is shown");
    if (!page) {
      EnumWindows(
          [](HWND window, LPARAM) -> BOOL {
            wchar_t shown[200] = {};
            GetWindowTextW(window, shown, 200);
            if (IsWindowVisible(window)) std::printf("shown instead: \"%ls\"\n", shown);
            return TRUE;
          },
          0);
      return 1;
    }
    return wcscmp(argv[1], L"walk-pages") == 0 ? WalkPages(page) : TextsFit(page);
  }
  // Any program's window, found by its class (Notepad's: "Notepad").
  if (argc == 4 && wcscmp(argv[1], L"screenshot-of") == 0) {
    HWND other = nullptr;
    Check(WaitUntil([&] { return (other = FindWindowW(argv[2], nullptr)); }, 60),
          "the window to draw");
    if (other) Check(SaveScreenshot(other, argv[3]), "the screenshot is written");
    return failures == 0 ? 0 : 1;
  }
  const bool secondStart = argc == 5 && wcscmp(argv[2], L"second-start") == 0;
  const bool screenshot = argc == 4 && wcscmp(argv[2], L"screenshot") == 0;
  const bool findOnly = argc == 3 && wcscmp(argv[2], L"find") == 0;
  const bool listsAtStart = argc == 3 && wcscmp(argv[2], L"lists-at-start") == 0;
  const bool uploadCheck = argc == 3 && wcscmp(argv[2], L"upload-check") == 0;
  if (argc != 2 && !uploadCheck && !secondStart && !screenshot && !findOnly && !listsAtStart) {
    std::printf(
        "usage: window_probe FOLDER [upload-check | second-start Vantrel.exe DRIVE | screenshot "
        "FILE.bmp | find | lists-at-start] (FOLDER: where the station writes) | window_probe "
        "captions | "
        "window_probe screenshot-of CLASS FILE.bmp | window_probe texts-fit|walk-pages TITLE\n");
    return 2;
  }
  folderChanges = FindFirstChangeNotificationW(
      argv[1], FALSE,
      FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
  if (folderChanges == INVALID_HANDLE_VALUE) {
    std::printf("cannot watch %ls\n", argv[1]);
    return 2;
  }
  HWND window = nullptr;
  Check(WaitUntil([&] { return (window = FindWindowW(L"VantrelStationWindow", L"Vantrel")); }, 90),
        "the window titled Vantrel");
  if (!window) return 1;
  if (findOnly) return 0;
  DWORD stationId = 0;
  GetWindowThreadProcessId(window, &stationId);
  station = OpenProcess(SYNCHRONIZE, FALSE, stationId);
  if (listsAtStart) {
    // From the start, before the first check tick (Edit2 still says its
    // name): the lists and Edit13 as tonight's ledger left them.
    const auto control = [&](vantrel::ControlId id) {
      return GetDlgItem(window, 100 + static_cast<int>(id));
    };
    HWND uploads = control(vantrel::ControlId::ListBox3);
    Check(WaitUntil([&] { return SendMessageW(uploads, LB_GETCOUNT, 0, 0) > 0; }, 20),
          "the uploads list is filled at start");
    Check(Text(control(vantrel::ControlId::Edit2)) == L"Edit2", "before the first check tick");
    Check(ListHolds(uploads, L"010937  uploaded"), "the upload of meteor 25 is listed");
    Check(SendMessageW(control(vantrel::ControlId::ListBox2), LB_GETCOUNT, 0, 0) == 1,
          "tonight's meteor is listed");
    Check(Text(control(vantrel::ControlId::Edit13)) == L"25",
          "Edit13 is 25, as the ledger left it");
    PostMessageW(window, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindow(window); }, 60);
    return failures == 0 ? 0 : 1;
  }
  if (screenshot) {
    // Once a few meteors are in the lists.
    HWND uploads = GetDlgItem(window, 100 + static_cast<int>(vantrel::ControlId::ListBox3));
    WaitUntil([&] { return SendMessageW(uploads, LB_GETCOUNT, 0, 0) >= 3; }, 120);
    Check(SaveScreenshot(window, argv[3]), "the screenshot is written");
    PostMessageW(window, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindow(window); }, 60);
    return failures == 0 ? 0 : 1;
  }
  if (secondStart) {
    SecondStart(window, argv[3], argv[4]);
    PostMessageW(window, WM_CLOSE, 0, 0);
    Check(WaitUntil([&] { return !IsWindow(window); }, 60), "the window closes");
    return failures == 0 ? 0 : 1;
  }
  // Which font the system gives for the layout's: Wine's own "MS Sans Serif"
  // (fonts-wine) or a system font in its place. Only with the font meant is
  // every control at its layout's place; with another, the layout is wider.
  std::wstring givenFont;
  {
    HFONT font = LayoutFont();
    HDC context = GetDC(nullptr);
    SelectObject(context, font);
    wchar_t given[LF_FACESIZE] = {};
    GetTextFaceW(context, LF_FACESIZE, given);
    ReleaseDC(nullptr, context);
    DeleteObject(font);
    givenFont = given;
    std::printf("font: %ls\n", given);
  }
  const bool fontMeant = givenFont == L"MS Sans Serif";
  std::map<std::string, HWND> controls;
  std::map<std::string, RECT> boxes;
  int id = 100;
  for (const vantrel::ControlEntry& control : vantrel::StationControls()) {
    if (control.kind == vantrel::ControlKind::Timer) continue;
    HWND child = GetDlgItem(window, id++);
    const std::string name(control.name);
    controls[name] = child;
    if (!child) {
      Check(false, name + " is there");
      continue;
    }
    RECT box{};
    GetWindowRect(child, &box);
    MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&box), 2);
    boxes[name] = box;
    const auto& p = control.place;
    // With the font meant, the layout grows by a few per cent only, for the
    // gaps after its captions.
    if (fontMeant) {
      Check(box.left >= p.left && box.left <= p.left * 21 / 20 + 1 && box.top == p.top &&
                box.bottom - box.top == p.height && box.right - box.left >= p.width,
            name + " at " + std::to_string(p.left) + "," + std::to_string(p.top));
    } else {
      Check(box.left >= p.left && box.top == p.top && box.bottom - box.top == p.height &&
                box.right - box.left >= p.width,
            name + " on its row, no narrower than its place");
    }
    const std::wstring kind = ClassOf(child);
    switch (control.kind) {
      case vantrel::ControlKind::Label: {
        Check(kind == L"Static" && Text(child) == Utf8(control.text), name + " says its caption");
        const int width = TextWidth(child);
        Check(width <= box.right - box.left, name + "'s caption fits its width (" +
                                                 std::to_string(width) + " of " +
                                                 std::to_string(box.right - box.left) + ")");
        break;
      }
      case vantrel::ControlKind::Edit:
        Check(kind == L"Edit", name + " is an edit box");
        break;
      case vantrel::ControlKind::CheckBox:
        Check(kind == L"Button" && Text(child) == Utf8(control.text), name + " is the check box");
        break;
      default:
        Check(kind == L"ListBox", name + " is a list");
        break;
    }
  }
  // Each caption ends kCaptionGap or more short of the control to its right.
  for (const vantrel::ControlEntry& label : vantrel::StationControls()) {
    const std::string name(label.name);
    if (label.kind != vantrel::ControlKind::Label || !boxes.count(name)) continue;
    const RECT& at = boxes[name];
    const int end = at.left + TextWidth(controls[name]);
    for (const auto& [other, box] : boxes) {
      const bool toTheRight = box.left > at.left && box.top < at.bottom && at.top < box.bottom;
      if (other != name && toTheRight)
        Check(end + vantrel::kCaptionGap <= box.left, name + "'s caption ends short of " + other +
                                                          " (" + std::to_string(end) + " against " +
                                                          std::to_string(box.left) + ")");
    }
  }
  // No label runs under another control.
  for (const vantrel::ControlEntry& label : vantrel::StationControls()) {
    const std::string name(label.name);
    if (label.kind != vantrel::ControlKind::Label || !boxes.count(name)) continue;
    for (const auto& [other, box] : boxes) {
      RECT both{};
      if (other != name && IntersectRect(&both, &boxes[name], &box))
        Check(false, name + " runs under " + other);
    }
  }
  // The status line (91) and the report's link (90) stay inside the client
  // area, under every control and under each other.
  RECT client{};
  GetClientRect(window, &client);
  RECT above = boxes["ListBox3"];
  for (const auto& [lineId, what] :
       {std::pair{91, "the status line"}, std::pair{90, "the report link"}}) {
    RECT box{};
    GetWindowRect(GetDlgItem(window, lineId), &box);
    MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&box), 2);
    Check(box.bottom <= client.bottom && box.right <= client.right,
          std::string(what) + " is inside the client area");
    Check(box.top >= above.bottom, std::string(what) + " is below what is above it (" +
                                       std::to_string(box.top) + " against " +
                                       std::to_string(above.bottom) + ")");
    for (const auto& [name, control] : boxes) {
      RECT both{};
      if (IntersectRect(&both, &box, &control)) Check(false, std::string(what) + " covers " + name);
    }
    above = box;
  }
  // Each line's whole text, which the ellipsis may cut, is its tooltip.
  HWND tooltip = nullptr;
  EnumThreadWindows(
      GetWindowThreadProcessId(window, nullptr),
      [](HWND candidate, LPARAM found) -> BOOL {
        wchar_t kind[64] = {};
        GetClassNameW(candidate, kind, 64);
        if (std::wstring(kind) != L"tooltips_class32") return TRUE;
        *reinterpret_cast<HWND*>(found) = candidate;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&tooltip));
  Check(tooltip && SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0) == 2,
        "the status line and the report link each have a tooltip");
  // The clock in the user's regional short date and long time (Hungarian here).
  Check(WaitUntil([&] { return Text(controls["Edit7"]).starts_with(L"2026. 12. 14. 2"); }, 30),
        "Edit7 shows the date and time as the user writes them");
  {
    // The clock's whole text fits Edit7, inside its margins.
    HWND clock = controls["Edit7"];
    const int width = TextWidth(clock);
    RECT inside{};
    GetClientRect(clock, &inside);
    const auto margins = static_cast<DWORD>(SendMessageW(clock, EM_GETMARGINS, 0, 0));
    const int room = inside.right - LOWORD(margins) - HIWORD(margins);
    Check(width <= room,
          "Edit7's text fits it (" + std::to_string(width) + " of " + std::to_string(room) + ")");
  }
  // Typed as a typist does, a key at a time over the box's text selected:
  // each box keeps what is typed, its caret where the typing left it.
  Type(controls["Edit12"], L"45");
  Check(Text(controls["Edit12"]) == L"45", "Edit12: 45 typed stays 45");
  // The upload period's minimum: a first digit below 30 becomes 30.
  Type(controls["Edit11"], L"1");
  Check(WaitUntil([&] { return Text(controls["Edit11"]) == L"30"; }, 30), "Edit11: 1 becomes 30");
  // Meteor 25 is published; 24 typed into Edit13 has it published once more.
  HWND uploads = controls["ListBox3"];
  SetForegroundWindow(window);
  Check(WaitUntil([&] { return ListHolds(uploads, L"010937  uploaded"); }, 90),
        "meteor 25 published");
  // The scripts' windows (the log copy's, the upload's) come up behind the
  // station's: the operator's typing stays in its boxes.
  Check(GetForegroundWindow() == window,
        "the station's window is still in front after its scripts started (in front: " +
            Described(GetForegroundWindow()) + ")");
  if (uploadCheck) {
    HWND status = GetDlgItem(window, 91);
    Check(WaitUntil(
              [&] { return Text(status).starts_with(L"meteor 25 of 01:09:37 is on the server ("); },
              90),
          "the status line tells that meteor 25 is on the server");
  }
  Type(controls["Edit13"], L"24");
  Check(Text(controls["Edit13"]) == L"24", "Edit13: 24 typed stays 24");
  Check(WaitUntil([&] { return SendMessageW(uploads, LB_GETCOUNT, 0, 0) == 2; }, 90),
        "Edit13: 24 typed, meteor 25 published again");
  PostMessageW(window, WM_CLOSE, 0, 0);
  Check(WaitUntil([&] { return !IsWindow(window); }, 60), "the window closes");
  return failures == 0 ? 0 : 1;
}
