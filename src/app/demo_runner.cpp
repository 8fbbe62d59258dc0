/*
 * Turns the options of a demo run into those of an ordinary station run. It picks the folder and
 * the start time, has the demo station laid out there, then points the drive, the batch runner and
 * the clock of the options at the result.
 */
#include "app/demo_runner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/demo_station.h"
#include "platform/host_folders.h"
#include "platform/text/text_encoding.h"

namespace vantrel {
namespace {}  // namespace

Options PrepareDemo(Options options) {
  const std::filesystem::path folder = options.demoDirectory.empty()
                                           ? NewTemporaryFolder("vantrel-demo-")
                                           : PathFromUtf8(options.demoDirectory);
  // A mistyped DIR must not make a tree of folders.
  const auto parent = AbsoluteHostPath(folder).parent_path();
  // Only the parent has to exist, since the layout makes the folder itself. The path is made
  // absolute first because a bare name such as "demo" has an empty parent path.
  if (!IsHostFolder(parent))
    throw std::runtime_error("--demo " + Utf8FromPath(folder) + ": the folder " +
                             Utf8FromPath(parent) + " does not exist");
  const CivilFields today = ToCivil(SystemLocalNow());
  const LocalTime start = options.startTime
                              ? *options.startTime
                              : FromCivil(today.year, today.month, today.day, 21, 0, 0);
  const DemoStation demo = LayOutDemoStation(folder, start);

  options.driveC = Utf8FromPath(demo.driveC);
  options.batchRunner = Utf8FromPath(demo.batchRunner);
  // The station has to start at the time the layout was given: the pending meteors' log times are
  // counted from it.
  options.startTime = start;
  // At 20, the 120 s between upload ticks pass in 6 real seconds, so the default 40 meteors last
  // about four minutes.
  if (!options.timeScaleGiven) options.timeScale = 20;
  std::fprintf(
      stderr,
      "Vantrel demo: drive C: is %s\n"
      "  The station runs %g times as fast as real time, from 21:00 tonight; a meteor is\n"
      "  published at every upload tick (every 120 s of station time).\n"
      "  Simulated: MetRec (the log copy script adds the next meteor to the log and its\n"
      "  snapshot to the night directory) and the upload script's outside tools (IrfanView,\n"
      "  ftp, ncftpput): %s keeps what would be sent in %s.\n"
      "  The demo has no upload server: its uploads are not checked on one ([Upload]\n"
      "  Verify stays off).\n",
      Utf8FromPath(demo.driveC).c_str(), options.timeScale,
      Utf8FromPath(demo.batchRunner.lexically_relative(demo.driveC)).c_str(),
      Utf8FromPath(std::filesystem::path("demo") / "sent").c_str());
  return options;
}

}  // namespace vantrel
