#include <windows.h>

#include "platform/stop_signals.h"

namespace vantrel {
namespace {

std::function<void()> stopRequest;

// Runs on a thread that the system starts for each console event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT &&
      event != CTRL_LOGOFF_EVENT && event != CTRL_SHUTDOWN_EVENT)
    return FALSE;
  stopRequest();
  // The process ends when this returns from a close event: give the station
  // the time Windows allows to close.
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
    Sleep(4500);
  return TRUE;
}

}  // namespace

// Console events come to the handler's own thread whatever other threads do.
void HoldStopSignals() {}
void ReleaseStopSignals() {}

void WatchStopSignals(std::function<void()> request) {
  stopRequest = std::move(request);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void IgnoreBrokenPipes() {}

}  // namespace vantrel
