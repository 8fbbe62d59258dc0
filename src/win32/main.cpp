// Vantrel.exe: the Windows program as a double click starts it, with no
// console window: the station in its window.
#include <windows.h>

#include "app/entry.h"
#include "win32/arguments.h"
#include "win32/station_window_win32.h"
#include "win32/window_runner.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int);

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const auto arguments = vantrel::ProgramArguments(argc, argv);
  LocalFree(argv);
  return vantrel::RunProgram(
      arguments, {[] { return true; }, vantrel::RunWin32Window, vantrel::TellStationRunsAlready});
}
