// The Linux window program: the station in its Qt window. vantrel starts it
// when a window is wanted and there is a display; run by itself, it does all
// that vantrel does.
#include <QApplication>

#include "app/entry.h"
#include "gui/window_runner.h"
#include "platform/stop_signals.h"

int main(int argc, char** argv) {
  // First: a stop signal that comes while the program starts waits for the
  // station, which launches the exit script for it.
  vantrel::HoldStopSignals();
  return vantrel::RunProgram(std::vector<std::string>(argv, argv + argc),
                             {vantrel::DisplayAvailable, [&](const vantrel::Options& options) {
                                QApplication app(argc, argv);
                                vantrel::TakeLocaleFromEnvironment();
                                return vantrel::RunWindow(options);
                              }});
}
