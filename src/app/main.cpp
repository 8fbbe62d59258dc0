/*
 * Starts the program and picks what it runs. The parsed options either carry an exit code, which
 * ends the run at once, or lead to the set-up of a station, a night's report, or the station
 * itself, in a window or headless. Set-up and report return before a demo is prepared or a display
 * is looked for.
 */
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <variant>

#include "app/demo_runner.h"
#include "app/headless_runner.h"
#include "app/init_station.h"
#include "app/options.h"
#include "app/report_of_night.h"
#include "app/window_runner.h"

namespace {

bool DisplayAvailable() {
#ifdef _WIN32
  return true;
#else
  // A variable that is set but empty counts as not set.
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
#endif
}

int RunStation(int argc, char** argv, const vantrel::Options& options) {
  if (options.headless || !DisplayAvailable()) {
    if (!options.headless) std::fprintf(stderr, "Vantrel: no display; running headless\n");
    return vantrel::RunHeadless(options);
  }
  // Made only once a display is expected, because Qt ends the process when its platform plugin
  // can't start.
  QApplication app(argc, argv);
  return vantrel::RunWindow(options);
}

int Run(int argc, char** argv) {
  const auto parsed = vantrel::ParseOptions(std::vector<std::string>(argv, argv + argc));
  if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
  vantrel::Options options = std::get<vantrel::Options>(parsed);
  if (options.initStation) return vantrel::InitStation(options, *options.initStation);
  if (options.reportNight) return vantrel::WriteReportOfNight(options, *options.reportNight);
  if (options.demo) options = vantrel::PrepareDemo(options);
  const int exitCode = RunStation(argc, argv, options);
  // A demo folder that the demo made for itself goes with it.
  if (options.demo && options.demoDirectory.empty()) {
    // The error code keeps a failed removal from throwing, so the station's own exit code is still
    // returned.
    std::error_code ignored;
    std::filesystem::remove_all(options.driveC, ignored);
  }
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    // What keeps the station from starting at all (the station's own failures
    // are shown to the operator and never end it).
    std::fprintf(stderr, "Vantrel: %s\n", error.what());
    return 1;
  }
}
