#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>

#include "support/metrec_log.h"
#include "support/process.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::RunProcess;
using testing::TempDrive;

// A station killed outright at a random moment of its night and started again
// publishes every meteor once: none twice, none never.
TEST(Restart, AStationKilledAnywhereAndStartedAgainPublishesEachMeteorOnce) {
  const int meteors = 12;
  TempDrive drive;
  drive.LayOutStation("HUBU1", "20261214", "");
  drive.Write("Vantrel/Vantrel.ini",
              "[Upload]\r\nFtpHost=ftp.example.org\r\nCatchUp=1\r\n[Station]\r\nResume=1\r\n");
  std::string log = testing::LogHeader();
  for (int n = 1; n <= meteors; ++n)
    log += testing::SporadicEntry(
        n, "01:" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ":00");
  drive.Write("metrec/metrec2.log", log);
  drive.WriteExecutable("Vantrel/Log_copy.bat", "#!/bin/sh\nexit 0\n");
  drive.WriteExecutable("Vantrel/exit.bat", "#!/bin/sh\nexit 0\n");
  // Stands for the batch runner: notes the snapshot each upload script sends.
  const auto sent = drive.root() / "sent.txt";
  const auto runner = drive.WriteExecutable(
      "runner.sh", "#!/bin/sh\nawk 'NR==1{print $2}' \"$1\" >> '" + sent.string() + "'\n");
  const std::vector<std::string> argv = {
      VANTREL_BINARY,  "--headless",   "--drive-c", drive.root().string(), "--batch-runner",
      runner.string(), "--time-scale", "600",       "--start-time",        "2026-12-14 20:00:00"};

  std::random_device seed;
  const int killAfterMs = std::uniform_int_distribution<int>(150, 1500)(seed);
  SCOPED_TRACE("killed " + std::to_string(killAfterMs) + " ms after start");
  RunProcess(argv, "", killAfterMs, {}, {SIGKILL}, 300, "drive C: is");
  const auto second = RunProcess(argv, "", 4000, {}, {SIGTERM}, 300, "drive C: is");
  EXPECT_EQ(second.exitCode, 0) << second.err;

  std::map<std::string, int> times;
  std::istringstream lines(testing::ReadBytes(sent));
  for (std::string line; std::getline(lines, line);) ++times[line];
  EXPECT_EQ(times.size(), static_cast<std::size_t>(meteors)) << testing::ReadBytes(sent);
  for (const auto& [snapshot, count] : times) EXPECT_EQ(count, 1) << snapshot;
}

}  // namespace
}  // namespace vantrel
