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

std::string SnapshotOf(int n) {
  std::string digits = TimeOfMeteor(n);
  digits.erase(5, 1);
  digits.erase(2, 1);
  return "c:\\metrec\\data\\20261214\\" + digits + ".bmp";
}

// The seed of the kill times: VANTREL_KILL_SEED repeats a run, VANTREL_KILLS
// sets how many kills (100 unless set).
unsigned KillSeed() {
  if (const char* given = std::getenv("VANTREL_KILL_SEED"))
    return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
  return std::random_device()();
}

int Kills() {
  const char* given = std::getenv("VANTREL_KILLS");
  const int kills = given ? std::atoi(given) : 0;
  return kills > 0 ? kills : 100;
}

// A station killed outright again and again, at moments drawn across its
// publications (before an intent, between the intent and the launch, between
// the launch and its record, while a script runs), and started again each
// time, gets every meteor to the server exactly once with its own snippet:
// none twice, and none lost before the last one sent.
TEST(Restart, AStationKilledAnywhereAgainAndAgainSendsEachMeteorOnce) {
  const int meteors = 400;
  const int kills = Kills();
  TempDrive drive;
  drive.LayOutStation("HUBU1", "20261214", "");
  drive.Write("Vantrel/Vantrel.ini",
              "[Upload]\r\nFtpHost=ftp.example.org\r\nCatchUp=1\r\n[Station]\r\nResume=1\r\n");
  std::string log = testing::LogHeader();
  for (int n = 1; n <= meteors; ++n) log += testing::SporadicEntry(n, TimeOfMeteor(n));
  drive.Write("metrec/metrec2.log", log);
  drive.WriteExecutable("Vantrel/Log_copy.bat", "#!/bin/sh\nexit 0\n");
  drive.WriteExecutable("Vantrel/exit.bat", "#!/bin/sh\nexit 0\n");
  // Stands for the batch runner and the upload script it runs: takes a while
  // (each script its own), sends the snapshot that the script's first line
  // copies and whatever snippet the upload folder holds, then empties the
  // folder, as the script's last line does.
  const auto sent = drive.root() / "sent.txt";
  const auto upload = drive.root() / "Vantrel" / "upload";
  const auto runner = drive.WriteExecutable(
      "runner.sh",
      "#!/bin/sh\n"
      "snapshot=$(awk 'NR==1{print $2}' \"$1\")\n"
      "case $(( $$ % 4 )) in 0) ;; 1) sleep 0.02;; 2) sleep 0.08;; *) sleep 0.2;; esac\n"
      "snippet=$(grep -o 'Meteor [0-9]*' '" +
          upload.string() +
          "/HUBU150.txt' 2>/dev/null | head -n 1)\n"
          "printf '%s %s\\n' \"$snapshot\" \"${snippet:-no snippet}\" >> '" +
          sent.string() +
          "'\n"
          "rm -f '" +
          upload.string() + "'/*\n");
  const std::vector<std::string> argv = {
      testing::VantrelBinary(), "--headless",         "--drive-c",    drive.root().string(),
      "--batch-runner",         runner.string(),      "--time-scale", "600",
      "--start-time",           "2026-12-14 20:00:00"};

  // At this scale the first upload tick comes 200 ms after the start; the
  // publications follow each other as soon as each script has ended.
  const unsigned seed = KillSeed();
  std::printf("%d kills at times drawn with seed %u (VANTREL_KILL_SEED=%u repeats them)\n", kills,
              seed, seed);
  SCOPED_TRACE("VANTREL_KILL_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMs(150, 450);
  for (int kill = 0; kill < kills; ++kill)
    RunProcess(argv, "", killAfterMs(random), {}, {SIGKILL}, 300, "drive C: is");
  testing::WaitForProcessesNaming(runner.string());

  std::map<std::string, int> times;
  std::istringstream lines(testing::ReadBytes(sent));
  for (std::string line; std::getline(lines, line);) {
    const auto space = line.find(' ');
    const std::string snapshot = line.substr(0, space);
    ++times[snapshot];
    // The snippet sent with the snapshot is the same meteor's.
    const std::string snippet = line.substr(space + 1);
    bool matches = false;
    for (int n = 1; n <= meteors && !matches; ++n)
      matches = snapshot == SnapshotOf(n) && snippet == "Meteor " + std::to_string(n);
    EXPECT_TRUE(matches) << line;
  }
  std::printf("%zu meteors sent across %d kills\n", times.size(), kills);
  ASSERT_GE(times.size(), 20u) << "too few publications to tell anything";
  for (const auto& [snapshot, count] : times) EXPECT_EQ(count, 1) << snapshot;
  // Sent in log order: the first N meteors, none skipped.
  std::vector<int> neverSent;
  for (int n = 1; n <= static_cast<int>(times.size()); ++n)
    if (!times.count(SnapshotOf(n))) neverSent.push_back(n);
  EXPECT_TRUE(neverSent.empty()) << ::testing::PrintToString(neverSent) << " never sent";
}

}  // namespace
}  // namespace vantrel
