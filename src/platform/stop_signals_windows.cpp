#include <windows.h>

#include <atomic>

#include "platform/stop_signals.h"

namespace vantrel {
namespace {

std::function<void()> firstRequest;
std::function<void()> secondRequest;
std::atomic<int> requests{0};

// Runs on a thread that the system starts for each console event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT &&
      event != CTRL_LOGOFF_EVENT && event != CTRL_SHUTDOWN_EVENT)
    return FALSE;
  if (requests.fetch_add(1) == 0)
    firstRequest();
  else
    secondRequest();
  // The process ends when this returns from a close event: give the station
  // the time Windows allows to close.
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
    Sleep(4500);
  return TRUE;
}

}  // namespace

void WatchStopSignals(std::function<void()> first, std::function<void()> second) {
  firstRequest = std::move(first);
  secondRequest = std::move(second);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void IgnoreBrokenPipes() {}

}  // namespace vantrel
