// VantrelConsole.exe: the Windows program for a console (cmd, PowerShell):
// --headless, --help, --version, --init-station, --report and --demo print
// there; without --headless it opens the station window, as Vantrel.exe does.
#include <windows.h>

#include "app/entry.h"
#include "win32/arguments.h"
#include "win32/station_window_win32.h"
#include "win32/window_runner.h"

int wmain(int argc, wchar_t** argv);

int wmain(int argc, wchar_t** argv) {
  // What the program prints is UTF-8.
  SetConsoleOutputCP(CP_UTF8);
  return vantrel::RunProgram(vantrel::ProgramArguments(argc, argv),
                             {[] { return true; }, vantrel::RunWin32Window,
                              [](const std::string&) { vantrel::RaiseRunningStationWindow(); }});
}
