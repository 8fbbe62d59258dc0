#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "app/status_file.h"
#include "e2e/program_paths.h"
#include "support/chromium.h"
#include "support/loopback_ftp_server.h"
#include "support/metrec_log.h"
#include "support/process.h"
#include "support/snapshot_bmp.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::Lines;
using testing::LinesWith;
using testing::LoopbackFtpServer;
using testing::TempDrive;

// A station whose status goes up to `host` every minute, with `meteors`
// meteors to publish. Its upload script stands for one that runs 0.4 s of
// real time (four of the station's minutes) and writes to `runs` whether
// the status on the server changed meanwhile ("closed" when the station
// closed meanwhile: its last status goes up without waiting for a script).
struct StatusStation {
  TempDrive drive;
  std::filesystem::path runner;

  StatusStation(const std::string& host, const std::filesystem::path& serverFolder, int meteors,
                const std::string& statusSettings = "Upload=1\r\nPeriod=60\r\n") {
    drive.LayOutStation("HUBU1", "20261214", host);
    drive.Write("Vantrel/Vantrel.ini",
                "[Upload]\r\nFtpHost=" + host + "\r\n[Status]\r\n" + statusSettings);
    drive.Write("Vantrel/login.cfg", "host " + host + "\r\nuser station\r\npass secret\r\n");
    drive.WriteQuietNight(meteors);
    const std::string status = (serverFolder / "HUBU1_status.json").string();
    const std::string runs = (drive.root() / "runs").string();
    runner = drive.WriteExecutable(
        "runner.sh", "#!/bin/sh\nbefore=$(stat -c %i.%y '" + status +
                         "' 2>/dev/null)\nsleep 0.4\nafter=$(stat -c %i.%y '" + status +
                         "' 2>/dev/null)\nif [ \"$before\" = \"$after\" ]; then echo same >> '" +
                         runs + "'; elif grep -q '\"closing\"' '" + status +
                         "'; then echo closed >> '" + runs + "'; else echo changed >> '" + runs +
                         "'; fi\n");
  }

  // `realMs` of real time, the station's clock running `scale` times as fast.
  testing::ProcessResult Run(int realMs, int scale = 600) {
    return testing::RunProcess(
        {testing::VantrelBinary(), "--headless", "--drive-c", drive.root().string(),
         "--batch-runner", runner.string(), "--time-scale", std::to_string(scale), "--start-time",
         "2026-12-14 20:00:00"},
        "", realMs, {}, {SIGTERM}, 300, "drive C: is");
  }
};

// The status on the server is only ever a whole file renamed into place,
// replaced at each period, never changed while an upload script runs, and
// says "closing" at the end.
TEST(StatusUpload, GoesUpWholeAtEachPeriodInItsTurn) {
  TempDrive serverDrive;
  LoopbackFtpServer server(serverDrive.MakeDir("ftp"));
  StatusStation station(server.host(), server.folder(), 2);
  // Slow enough that an upload, even under the sanitizers, takes a small
  // part of the time between two upload ticks (2 s).
  const auto result = station.Run(6000, 60);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string status = (server.folder() / "HUBU1_status.json").string();
  std::size_t stored = 0, renamedInPlace = 0;
  for (const std::string& line : Lines(testing::ReadBytes(server.log()))) {
    EXPECT_EQ(line.find("STOR " + status + " "), std::string::npos) << "written under its name";
    if (line.find("STOR " + status + ".tmp completed=1 ") != std::string::npos) ++stored;
    if (line.find("RNTO " + status + " 250") != std::string::npos) ++renamedInPlace;
  }
  EXPECT_GE(renamedInPlace, 4u) << "six minutes of the station's time, a status each minute";
  EXPECT_GE(stored, renamedInPlace) << "each renamed only once stored whole";
  const auto last = ParseStatusJson(testing::ReadBytes(status));
  ASSERT_TRUE(last);
  EXPECT_EQ(last->state, "closing");
  EXPECT_EQ(last->published, 2u);
  // A slow machine can leave the second script running at the close: its
  // end is waited for.
  testing::WaitForProcessesNaming(station.runner.string());
  const std::string runs = testing::ReadBytes(station.drive.root() / "runs");
  EXPECT_TRUE(runs == "same\nsame\n" || runs == "same\nclosed\n") << runs << result.out;
  EXPECT_TRUE(LinesWith(Lines(result.out), "note: the status upload").empty()) << result.out;
  EXPECT_FALSE(std::filesystem::exists(status + ".tmp"));
}

TEST(StatusUpload, AServerDownIsToldOnceAndCostsNoMeteor) {
  TempDrive serverDrive;
  auto server = std::make_unique<LoopbackFtpServer>(serverDrive.MakeDir("ftp"));
  StatusStation station(server->host(), server->folder(), 3);
  const std::string host = server->host();
  server.reset();
  const auto result = station.Run(3000);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(LinesWith(Lines(result.out), "launch: C:\\Vantrel\\FTP_Sidral.bat").size(), 3u)
      << result.out;
  const auto told = LinesWith(Lines(result.out), "note: the status upload");
  ASSERT_EQ(told.size(), 1u) << result.out;
  EXPECT_EQ(told[0].rfind("note: the status upload failed: cannot connect to " + host, 0), 0u)
      << told[0];
  EXPECT_EQ(result.out.find("secret"), std::string::npos);
}

// The night report on the server stands alone: opened from a folder that
// holds nothing else, it shows the meteors with their snapshots, and refers
// to nothing on the station's disk.
TEST(ReportUploadInBrowser, RendersFromTheServersFolderAlone) {
  VANTREL_NEEDS_CHROMIUM();
  TempDrive serverDrive;
  LoopbackFtpServer server(serverDrive.MakeDir("ftp"));
  StatusStation station(server.host(), server.folder(), 2, "UploadReport=1\r\n");
  for (const char* snapshot : {"010100", "010200"})
    station.drive.Write(std::string("metrec/data/20261214/") + snapshot + ".bmp",
                        testing::GreySnapshotBmp(768, 576));
  // Half as fast as the other runs, over the same half hour of the station's
  // time: a loaded machine still leaves the report its turns between the
  // upload scripts and ticks.
  const auto result = station.Run(6000, 300);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const auto page = server.folder() / "HUBU1_report.html";
  ASSERT_TRUE(std::filesystem::exists(page)) << result.out;
  TempDrive elsewhere;
  const auto alone = elsewhere.MakeDir("site") / "HUBU1_report.html";
  std::filesystem::copy_file(page, alone);
  const std::string dom = testing::RenderedDom("file://" + alone.string());
  const auto count = [&](const std::string& part) {
    std::size_t n = 0;
    for (auto at = dom.find(part); at != std::string::npos; at = dom.find(part, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("<tr class=\"meteor\">"), 2u) << dom.substr(0, 2000);
  EXPECT_EQ(count("<img class=\"thumb\" src=\"data:image/jpeg;base64,/9j/"), 2u);
  EXPECT_EQ(count("href="), 0u);
  EXPECT_EQ(count("file:"), 0u);
  EXPECT_EQ(count("metrec/data"), 0u);
  EXPECT_FALSE(std::filesystem::exists(server.folder() / "HUBU1_report.html.tmp"));
}

}  // namespace
}  // namespace vantrel
