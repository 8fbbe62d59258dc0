// The Linux window program: the station in its Qt window. vantrel starts it
// when a window is wanted and there is a display; run by itself, it does all
// that vantrel does.
#include <QApplication>

#include "app/entry.h"
#include "gui/window_runner.h"
#include "platform/stop_signals.h"

// Before the libraries start and before main (only the loader's own work
// comes earlier): a stop signal that comes while the program loads waits for
// the station, which launches the exit script for it.
[[gnu::used,
  gnu::section(".preinit_array")]] static void (*const holdStopSignalsAtLoad)(int, char**, char**) =
    [](int, char**, char**) { vantrel::HoldStopSignals(); };

int main(int argc, char** argv) {
  return vantrel::RunProgram(std::vector<std::string>(argv, argv + argc),
                             {vantrel::DisplayAvailable, [&](const vantrel::Options& options) {
                                QApplication app(argc, argv);
                                vantrel::TakeLocaleFromEnvironment();
                                return vantrel::RunWindow(options);
                              }});
}
