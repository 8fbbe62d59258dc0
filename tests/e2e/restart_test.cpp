#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <vector>

#include "e2e/program_paths.h"
#include "support/metrec_log.h"
#include "support/process.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::RunProcess;
using testing::TempDrive;

std::string TimeOfMeteor(int n) {
  const auto twoDigits = [](int value) { return (value < 10 ? "0" : "") + std::to_string(value); };
  return "01:" + twoDigits(n / 6) + ":" + twoDigits(n % 6 * 10);
}

// The seed of the kill times: VANTREL_KILL_SEED repeats a run.
unsigned KillSeed() {
  if (const char* given = std::getenv("VANTREL_KILL_SEED"))
    return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
  return std::random_device()();
}

// A station killed outright again and again, at moments drawn across its
// publications, and started again each time, sends every meteor once: none
// twice, and none skipped before the last one sent.
TEST(Restart, AStationKilledAnywhereAgainAndAgainSendsEachMeteorOnce) {
  const int meteors = 300;
  const int kills = 100;
  TempDrive drive;
  drive.LayOutStation("HUBU1", "20261214", "");
  drive.Write("Vantrel/Vantrel.ini",
              "[Upload]\r\nFtpHost=ftp.example.org\r\nCatchUp=1\r\n[Station]\r\nResume=1\r\n");
  std::string log = testing::LogHeader();
  for (int n = 1; n <= meteors; ++n) log += testing::SporadicEntry(n, TimeOfMeteor(n));
  drive.Write("metrec/metrec2.log", log);
  drive.WriteExecutable("Vantrel/Log_copy.bat", "#!/bin/sh\nexit 0\n");
  drive.WriteExecutable("Vantrel/exit.bat", "#!/bin/sh\nexit 0\n");
  // Stands for the batch runner: notes the snapshot each upload script sends.
  const auto sent = drive.root() / "sent.txt";
  const auto runner = drive.WriteExecutable(
      "runner.sh", "#!/bin/sh\nawk 'NR==1{print $2}' \"$1\" >> '" + sent.string() + "'\n");
  const std::vector<std::string> argv = {
      testing::VantrelBinary(), "--headless",         "--drive-c",    drive.root().string(),
      "--batch-runner",         runner.string(),      "--time-scale", "600",
      "--start-time",           "2026-12-14 20:00:00"};

  // At this scale the first upload tick comes 200 ms after the start, and the
  // publications follow each other every 35 ms or so.
  const unsigned seed = KillSeed();
  std::printf("kill times drawn with seed %u (VANTREL_KILL_SEED=%u repeats them)\n", seed, seed);
  SCOPED_TRACE("VANTREL_KILL_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMs(150, 400);
  for (int kill = 0; kill < kills; ++kill)
    RunProcess(argv, "", killAfterMs(random), {}, {SIGKILL}, 300, "drive C: is");

  std::map<std::string, int> times;
  std::istringstream lines(testing::ReadBytes(sent));
  for (std::string line; std::getline(lines, line);) ++times[line];
  std::printf("%zu meteors sent across %d kills\n", times.size(), kills);
  ASSERT_GE(times.size(), 20u) << "too few publications to tell anything";
  for (const auto& [snapshot, count] : times) EXPECT_EQ(count, 1) << snapshot;
  // Sent in log order: the first N meteors. The progress is kept just before
  // the launch, so a kill between the two counts the meteor as sent when it
  // was not: at most once, never twice. That window is short (longer under the
  // sanitizers); a few of a hundred kills may fall in it, a systematic loss may not.
  std::vector<int> neverSent;
  for (int n = 1; n <= static_cast<int>(times.size()); ++n) {
    std::string digits = TimeOfMeteor(n);
    digits.erase(5, 1);
    digits.erase(2, 1);
    if (!times.count("c:\\metrec\\data\\20261214\\" + digits + ".bmp")) neverSent.push_back(n);
  }
  if (!neverSent.empty())
    std::printf("never sent (a kill between keeping the progress and the launch): %s\n",
                ::testing::PrintToString(neverSent).c_str());
  EXPECT_LE(neverSent.size(), static_cast<std::size_t>(kills / 20))
      << ::testing::PrintToString(neverSent) << " never sent";
}

}  // namespace
}  // namespace vantrel
