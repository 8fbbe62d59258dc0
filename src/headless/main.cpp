// The Linux program without a toolkit: the station headless, the one-shot
// commands, and, when a window is wanted and there is a display, the window
// program (vantrel-window) in its place.
#include <cstdio>
#include <variant>

#include "app/entry.h"
#include "app/options.h"
#include "platform/sibling_program.h"
#include "platform/stop_signals.h"

// Before the libraries start and before main (only the loader's own work
// comes earlier): a stop signal that comes while the program loads waits for
// the station, which launches the exit script for it.
[[gnu::used,
  gnu::section(".preinit_array")]] static void (*const holdStopSignalsAtLoad)(int, char**, char**) =
    [](int, char**, char**) { vantrel::HoldStopSignals(); };

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  vantrel::TakeLocaleFromEnvironment();
  const auto parsed = vantrel::ParseOptions(arguments);
  if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
  vantrel::WindowFrontEnd none;
  if (!VANTREL_WINDOW_BUILT) {
    none.noWindow = "this build has no window (it was built without Qt)";
  } else if (vantrel::WantsWindow(std::get<vantrel::Options>(parsed)) &&
             vantrel::DisplayAvailable()) {
    const std::string failure = vantrel::ReplaceWithSiblingProgram("vantrel-window", arguments);
    std::fprintf(stderr, "Vantrel: the window cannot open (%s)\n", failure.c_str());
  }
  return vantrel::RunProgram(arguments, none);
}
