#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/local_time.h"

namespace vantrel {

struct Options {
  bool headless = false;
  std::string driveC;
  std::string batchRunner;
  double timeScale = 1.0;
  bool timeScaleGiven = false;
  std::optional<LocalTime> startTime;
  std::optional<std::string> ftpHost;
  bool demo = false;
  std::string demoDirectory;
  std::optional<std::string> initStation;
  std::optional<std::string> reportNight;  // YYYYMMDD
  bool checkUpload = false;
  bool status = false;      // --status
  bool statusJson = false;  // --json
  std::string executable;
};

// Either the options, or the exit code of a run that ends at once (--help,
// --version, a bad option: the text is already printed).
std::variant<Options, int> ParseOptions(const std::vector<std::string>& arguments);

// Whether the options run the station in its window, where there is a display:
// not headless, and no one-shot command (--init-station, --report, --check-upload, --status).
bool WantsWindow(const Options& options);

}  // namespace vantrel
