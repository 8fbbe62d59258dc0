#include "app/demo_runner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/demo_station.h"

namespace vantrel {
namespace {

std::filesystem::path NewTemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-demo-XXXXXX").string();
#ifdef _WIN32
  std::filesystem::path path = pattern.substr(0, pattern.size() - 6) + std::to_string(std::rand());
  std::filesystem::create_directories(path);
  return path;
#else
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  return pattern;
#endif
}

}  // namespace

Options PrepareDemo(Options options) {
  const std::filesystem::path folder = options.demoDirectory.empty()
                                           ? NewTemporaryFolder()
                                           : std::filesystem::path(options.demoDirectory);
  const CivilFields today = ToCivil(SystemLocalNow());
  const LocalTime start = options.startTime
                              ? *options.startTime
                              : FromCivil(today.year, today.month, today.day, 21, 0, 0);
  const DemoStation demo = LayOutDemoStation(folder, start);

  options.driveC = demo.driveC.string();
  options.batchRunner = demo.batchRunner.string();
  options.startTime = start;
  if (!options.timeScaleGiven) options.timeScale = 20;
  std::fprintf(
      stderr,
      "Vantrel demo: drive C: is %s\n"
      "  The station runs %g times as fast as real time, from 21:00 tonight; a meteor is\n"
      "  published at every upload tick (every 120 s of station time).\n"
      "  Simulated: MetRec (the log copy script adds the next meteor to the log and its\n"
      "  snapshot to the night directory) and the upload script's outside tools (IrfanView,\n"
      "  ftp, ncftpput): demo/run-upload-script.sh keeps what would be sent in demo/sent.\n",
      demo.driveC.string().c_str(), options.timeScale);
  return options;
}

}  // namespace vantrel
