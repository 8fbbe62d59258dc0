#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "console/records/publication_ledger.h"
#include "e2e/program_paths.h"
#include "support/loopback_ftp_server.h"
#include "support/metrec_log.h"
#include "support/process.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::LoopbackFtpServer;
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

// The seed of the kill times and the scripts' pauses: VANTREL_KILL_SEED repeats a run,
// VANTREL_KILLS sets how many kills (100 unless set).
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

// A station with the kit's settings, killed outright again and again at
// moments drawn across its publications (before an intent, between the intent
// and the launch, between the launch and its record, while a script runs,
// during the upload check), and started again each time, gets every meteor to
// the server exactly once with its own snippet: none twice, none lost before
// the last one sent, and each found there by a check.
TEST(Restart, AStationKilledAnywhereAgainAndAgainSendsEachMeteorOnce) {
  const int kills = Kills();
  // More meteors than a run of kills can send: the last kill still finds work.
  const int meteors = std::max(400, 2 * kills);
  const unsigned seed = KillSeed();
  std::mt19937 random(seed);
  TempDrive drive;
  const auto server = drive.root() / "server";
  std::filesystem::create_directories(server);
  LoopbackFtpServer ftp(server);
  drive.LayOutStation("HUBU1", "20261214", ftp.host());
  drive.Write("Vantrel/Vantrel.ini", "[Upload]\r\nFtpHost=" + ftp.host() +
                                         "\r\nCatchUp=1\r\nOnSnapshot=1\r\nVerify=1\r\n[Station]\r\nResume=1\r\n"
                                         "FollowLogRestart=1\r\nJournal=1\r\nReport=1\r\n");
  drive.Write("Vantrel/login.cfg", "host " + ftp.host() + "\r\nuser " + ftp.account().user +
                                       "\r\npass " + ftp.account().password + "\r\n");
  std::string log = testing::LogHeader();
  for (int n = 1; n <= meteors; ++n) log += testing::SporadicEntry(n, TimeOfMeteor(n));
  drive.WriteMetRecLog(log);
  drive.WriteExecutable("Vantrel/Log_copy.bat", "#!/bin/sh\nexit 0\n");
  drive.WriteExecutable("Vantrel/exit.bat", "#!/bin/sh\nexit 0\n");
  // Stands for the batch runner and the upload script it runs: takes a while
  // (each script its own), sends the snapshot that the script's first line
  // copies and whatever snippet the upload folder holds (to the server, and
  // noted) and an image, then empties the folder, as the script's last line does.
  const auto sent = drive.root() / "sent.txt";
  const auto upload = drive.root() / "Vantrel" / "upload";
  const auto runner = drive.WriteExecutable(
      "runner.sh",
      "#!/bin/sh\n"
      "snapshot=$(awk 'NR==1{print $2}' \"$1\")\n"
      // A client that prints the login as it sends it.
      "echo 'PASS " +
          ftp.account().password +
          "'\n"
      "n=$(( $(cat '" +
          (drive.root() / "runs").string() + "' 2>/dev/null || echo 0) + 1 ))\necho $n > '" +
          (drive.root() / "runs").string() +
          "'\n"
          // The n-th script's pause, drawn with the seed.
          "sleep $(sed -n \"$(( (n - 1) % 1000 + 1 ))p\" '" +
          (drive.root() / "pauses").string() +
          "')\n"
          "snippet=$(grep -o 'Meteor [0-9]*' '" +
          upload.string() +
          "/HUBU150.txt' 2>/dev/null | head -n 1)\n"
          "printf '%s %s\\n' \"$snapshot\" \"${snippet:-no snippet}\" >> '" +
          sent.string() +
          "'\n"
          "cp '" +
          upload.string() + "/HUBU150.txt' '" + server.string() + "/.new' 2>/dev/null && mv '" +
          server.string() + "/.new' '" + server.string() +
          "/HUBU150.txt'\n"
          // The image converted from the meteor's own snapshot.
          "echo \"JPEG of $snapshot\" > '" +
          server.string() +
          "/HUBU150.jpg'\n"
          // MDTM tells whole seconds: the n-th image is dated n seconds on,
          // as uploads 20 s apart at least are.
          "touch -d \"@$(( $(date +%s) + n ))\" '" +
          server.string() +
          "/HUBU150.jpg'\n"
          "rm -f '" +
          upload.string() + "'/*\n");
  std::string pauses;
  const char* const kPauses[] = {"0", "0.02", "0.08", "0.2"};
  std::uniform_int_distribution<int> pause(0, 3);
  for (int n = 0; n < 1000; ++n) pauses += std::string(kPauses[pause(random)]) + "\n";
  drive.Write("pauses", pauses);
  const std::vector<std::string> argv = {
      testing::VantrelBinary(), "--headless",         "--drive-c",    drive.root().string(),
      "--batch-runner",         runner.string(),      "--time-scale", "600",
      "--start-time",           "2026-12-14 20:00:00"};

  // At this scale the first upload tick comes 200 ms after the start; the
  // publications follow each other as soon as each script has ended.
  std::printf("%d kills at times drawn with seed %u (VANTREL_KILL_SEED=%u repeats them)\n", kills,
              seed, seed);
  SCOPED_TRACE("VANTREL_KILL_SEED=" + std::to_string(seed));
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
  const std::string ledger = testing::ReadBytes(drive.root() / "Vantrel/journal/20261214.ledger");
  // What the ledger says of the meteors never sent, to tell why.
  const auto stepsOf = [&](const std::vector<int>& numbers) {
    std::string steps;
    for (const LedgerEntry& step : ParseLedger(ledger).entries)
      for (const int n : numbers)
        if (step.meteor.number == std::to_string(n)) steps += LedgerLineText(step) + "\n";
    return steps;
  };
  EXPECT_TRUE(neverSent.empty()) << ::testing::PrintToString(neverSent) << " never sent\n"
                                 << stepsOf(neverSent);
  // Each meteor sent was found on the server by a check, but perhaps the
  // last, whose check the last kill may have cut short.
  std::set<std::string> onServer;
  for (const LedgerEntry& step : ParseLedger(ledger).entries)
    if (step.step == LedgerStep::kChecked && step.detail.starts_with("on the server"))
      onServer.insert(step.meteor.number);
  std::vector<int> neverChecked;
  for (int n = 1; n < static_cast<int>(times.size()); ++n)
    if (!onServer.count(std::to_string(n))) neverChecked.push_back(n);
  EXPECT_TRUE(neverChecked.empty())
      << ::testing::PrintToString(neverChecked) << " never found on the server\n"
      << stepsOf(neverChecked);
  // What the scripts printed, kills or not, left the password on no disk
  // but in the login files.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(drive.root() / "Vantrel")) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name == "login.cfg" || name.starts_with("Script_")) continue;
    EXPECT_EQ(testing::ReadBytes(entry.path()).find(ftp.account().password), std::string::npos)
        << entry.path();
  }
}

}  // namespace
}  // namespace vantrel
