#include <windows.h>

#include <atomic>
#include <thread>

#include "platform/stop_signals.h"

namespace vantrel {
namespace {

// Set once, before a handler can be called, and never destroyed: the system
// calls the handlers on threads of their own, which may run while the
// process's static objects are being destroyed at its end.
std::atomic<const std::function<void(StopRequest)>*> stopRequestHandler{nullptr};

void RequestStop(StopRequest request) {
  if (const auto* handler = stopRequestHandler.load(std::memory_order_acquire)) (*handler)(request);
}

// Runs on a thread that the system starts for each console event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      RequestStop(StopRequest::kClose);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The system ends the process when this returns, or about 5 s after
      // the event came.
      RequestStop(StopRequest::kSessionEnds);
      return TRUE;
    default:
      return FALSE;
  }
}

constexpr wchar_t kSessionWindowClass[] = L"VantrelSessionEnd";

LRESULT CALLBACK OnSessionMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // The process is ended once this returns.
      if (wParam) RequestStop(StopRequest::kSessionEnds);
      return 0;
    case WM_CLOSE:
      // The installer closes a station without a window of its own this way,
      // as Ctrl-C would.
      RequestStop(StopRequest::kClose);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// A console program is told of a log-off or a shut-down only through a
// top-level window of its own: a hidden one, on a thread of its own, so that
// a task running on the station's thread does not hold the message up.
void WatchSessionEnd() {
  std::thread([] {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = OnSessionMessage;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kSessionWindowClass;
    if (!RegisterClassW(&windowClass)) return;
    if (!CreateWindowExW(0, kSessionWindowClass, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                         instance, nullptr))
      return;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  }).detach();
}

}  // namespace

// Console events come to the handler's own thread whatever other threads do.
void HoldStopSignals() {}
void ReleaseStopSignals() {}

void WatchStopSignals(std::function<void(StopRequest)> request) {
  stopRequestHandler.store(new std::function<void(StopRequest)>(std::move(request)),
                           std::memory_order_release);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  WatchSessionEnd();
}

void IgnoreBrokenPipes() {}

}  // namespace vantrel
