#include "app/entry.h"

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <thread>
#include <variant>

#include "app/check_upload.h"
#include "app/demo_runner.h"
#include "app/demo_scripts.h"
#include "app/headless_runner.h"
#include "app/init_station.h"
#include "app/report_of_night.h"
#include "app/status_file.h"
#include "platform/drive_c.h"
#include "platform/file_system.h"
#include "platform/host_folders.h"
#include "platform/station_lock.h"
#include "platform/stop_signals.h"
#include "platform/text/text_encoding.h"
#include "platform/text_file.h"

namespace vantrel {
namespace {

// The scripts that the demo launched last (the log copy, the upload's
// stand-in, the exit script) may still write into its folder for a moment
// after the station has closed: the exit script, which reads its own file
// from there, leaves a mark when it has ended, and the folder is removed
// again until it stays away.
void RemoveDemoFolder(const std::filesystem::path& folder) {
  HostFileSystem drive{DriveC(folder)};
  const auto exitScriptEnded = [&] {
    try {
      return ReadFileBytes(drive, drive.HostPath(kDemoExitScriptEnded), kSmallFileLimit)
          .has_value();
    } catch (const std::exception&) {
      return false;
    }
  };
  for (int look = 0; look < 100 && !exitScriptEnded(); ++look)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  for (int look = 0; look < 25; ++look) {
    RemoveHostTree(folder);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (look >= 5 && !IsHostFolder(folder)) return;
  }
}

// The exit code of a start refused because a station already runs on the drive.
constexpr int kStationRunsAlready = 3;

int RunStation(const Options& options, const WindowFrontEnd& window) {
  const std::filesystem::path drive = DriveC::Locate(options.driveC);
  const auto lock = StationLock::Take(drive);
  if (!lock) {
    const std::string where = DriveWords(Utf8FromPath(drive));
    const std::string runs = " station already runs on " + where +
                             " (only one station may run on a drive), so this one ends";
    std::fprintf(stderr, "Vantrel: a%s\n", runs.c_str());
    if (window.alreadyRuns) window.alreadyRuns("A" + runs + ".");
    return kStationRunsAlready;
  }
  // Before any thread starts (a toolkit starts its own), so that only the
  // station's watcher takes the stop signals.
  HoldStopSignals();
  if (options.headless || !window.available || !window.available()) {
    if (!options.headless)
      std::fprintf(stderr, "Vantrel: %s; running headless\n", window.noWindow.c_str());
    return RunHeadless(options);
  }
  return window.run(options);
}

int Run(const std::vector<std::string>& arguments, const WindowFrontEnd& window) {
  const auto parsed = ParseOptions(arguments);
  if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
  Options options = std::get<Options>(parsed);
  if (options.initStation || options.reportNight || options.checkUpload || options.status)
    ReleaseStopSignals();
  if (options.status) return ShowStationStatus(options);
  if (options.initStation) return InitStation(options, *options.initStation);
  if (options.reportNight) return WriteReportOfNight(options, *options.reportNight);
  if (options.checkUpload) return CheckUploadSettings(options);
  if (options.demo) options = PrepareDemo(options);
  const int exitCode = RunStation(options, window);
  // A demo folder that the demo made for itself goes with it.
  if (options.demo && options.demoDirectory.empty()) {
    RemoveDemoFolder(PathFromUtf8(options.driveC));
    std::fprintf(stderr,
                 "Vantrel demo: its folder %s was removed, the night report with it; "
                 "--demo DIR keeps the demo in DIR\n",
                 options.driveC.c_str());
  }
  return exitCode;
}

}  // namespace

bool DisplayAvailable() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

void TakeLocaleFromEnvironment() {
  std::setlocale(LC_ALL, "C");
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_TIME, "");
}

int RunProgram(const std::vector<std::string>& arguments, const WindowFrontEnd& window) {
  TakeLocaleFromEnvironment();
  IgnoreBrokenPipes();
  try {
    return Run(arguments, window);
  } catch (const std::exception& error) {
    // What keeps the station from starting at all (the station's own failures
    // are shown to the operator and never end it).
    std::fprintf(stderr, "Vantrel: %s\n", error.what());
    return 1;
  }
}

}  // namespace vantrel
