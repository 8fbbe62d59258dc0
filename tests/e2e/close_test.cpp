#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>

#include "e2e/program_paths.h"
#include "support/process.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::RunProcess;
using testing::TempDrive;

// What the exit script wrote, once it has ended: it runs on after the
// program that launched it.
std::string ExitScriptWrote(const TempDrive& drive) {
  testing::WaitForProcessesNaming((drive.root() / "Vantrel").string());
  return drive.Exists("ran.txt") ? drive.Read("ran.txt") : "";
}

// Closing always ends the program, with exit code 0, the exit script
// launched once: in the window and headless, whenever the close comes.
TEST(Close, EndsTheProgramWheneverItComes) {
  struct Case {
    const char* name;
    bool window;
    const char* timeScale;
    int signalAfterMs;
    std::vector<int> signals;
    int endsWithinMs;
  };
  const Case cases[] = {
      // Start-up's 15-s wait lasts 750 ms here; the close waits for it.
      {"window, SIGTERM during start-up's wait", true, "20", 200, {SIGTERM}, 15000},
      {"headless, SIGTERM during start-up's wait", false, "20", 200, {SIGTERM}, 15000},
      // Here the wait lasts 15 s: a second signal does not wait for it.
      {"window, a second SIGTERM", true, "1", 500, {SIGTERM, SIGTERM}, 10000},
      {"headless, a second SIGINT", false, "1", 500, {SIGINT, SIGINT}, 10000},
      {"window, SIGHUP", true, "20", 1500, {SIGHUP}, 15000},
      {"headless, SIGHUP", false, "20", 1500, {SIGHUP}, 15000},
  };
  for (const Case& c : cases) {
    TempDrive drive;
    drive.LayOutStation();
    drive.WriteExecutable("Vantrel/exit.bat", "#!/bin/sh\necho exit >> '" +
                                                  (drive.root() / "ran.txt").string() + "'\n");
    std::vector<std::string> argv{
        testing::VantrelBinary(), "--drive-c",    drive.root().string(), "--ftp-host",
        "ftp.station.net",        "--time-scale", c.timeScale,           "--start-time",
        "2026-12-14 20:00:00"};
    if (!c.window) argv.push_back("--headless");
    const auto start = std::chrono::steady_clock::now();
    const auto result =
        RunProcess(argv, "", c.signalAfterMs, {"QT_QPA_PLATFORM=offscreen"}, c.signals, 300,
                   "drive C: is");  // the station starts; signals close it from here on
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(result.exitCode, 0) << c.name << "\n" << result.err;
    EXPECT_EQ(ExitScriptWrote(drive), "exit\n") << c.name;
    EXPECT_LT(took, std::chrono::milliseconds(c.endsWithinMs)) << c.name;
  }
}

// Two stop signals 1 ms apart (as "timeout -s INT" sends them) while the
// station is idle: the first closes it, the second ends the program at once,
// and the exit script runs exactly once, whichever of the two launches it.
TEST(Close, TwoSignalsInQuickSuccessionLaunchTheExitScriptOnce) {
  for (int run = 0; run < 8; ++run) {
    TempDrive drive;
    drive.LayOutStation();
    drive.WriteExecutable("Vantrel/exit.bat", "#!/bin/sh\necho exit >> '" +
                                                  (drive.root() / "ran.txt").string() + "'\n");
    const auto result = RunProcess(
        {testing::VantrelBinary(), "--headless", "--drive-c", drive.root().string(), "--ftp-host",
         "ftp.station.net", "--time-scale", "20", "--start-time", "2026-12-14 20:00:00"},
        "", 1200, {}, {SIGINT, SIGINT}, 1, "drive C: is");
    EXPECT_EQ(result.exitCode, 0) << "run " << run << "\n" << result.err;
    EXPECT_EQ(ExitScriptWrote(drive), "exit\n") << "run " << run << "\n" << result.err;
  }
}

// A SIGTERM while the program loads, before its main: the station starts,
// takes it and closes, with its exit script.
TEST(Close, AStopSignalWhileTheProgramLoadsClosesTheStation) {
  for (const bool window : {false, true}) {
    TempDrive drive;
    drive.LayOutStation();
    drive.WriteExecutable("Vantrel/exit.bat", "#!/bin/sh\necho exit >> '" +
                                                  (drive.root() / "ran.txt").string() + "'\n");
    std::vector<std::string> argv{testing::VantrelBinary(),
                                  "--drive-c",
                                  drive.root().string(),
                                  "--ftp-host",
                                  "ftp.station.net",
                                  "--time-scale",
                                  "20",
                                  "--start-time",
                                  "2026-12-14 20:00:00"};
    if (!window) argv.push_back("--headless");
    const auto result = RunProcess(
        argv, "", 20000,
        {"QT_QPA_PLATFORM=offscreen", std::string("LD_PRELOAD=") + testing::StopAtLoadLibrary(),
         "ASAN_OPTIONS=verify_asan_link_order=0"},
        {});
    EXPECT_EQ(result.exitCode, 0) << (window ? "window" : "headless") << "\n" << result.err;
    EXPECT_EQ(ExitScriptWrote(drive), "exit\n") << (window ? "window" : "headless");
  }
}

// A FIFO where a file is read (as a hung share would behave) never freezes
// the station: it is refused, naming the file, and a SIGTERM closes the
// station as ever.
TEST(Close, AFifoWhereAFileIsReadIsRefusedAndTheStationStillCloses) {
  for (const char* fifo : {"Vantrel/journal/20261214.ledger", "metrec/metrec2.log"}) {
    TempDrive drive;
    drive.LayOutStation("HUBU1", "20261214", "");
    drive.MakeDir("Vantrel/journal");
    drive.Write("Vantrel/Vantrel.ini",
                "[Upload]\r\nFtpHost=ftp.station.net\r\n[Station]\r\nResume=1\r\n");
    drive.WriteExecutable("Vantrel/exit.bat", "#!/bin/sh\necho exit >> '" +
                                                  (drive.root() / "ran.txt").string() + "'\n");
    ASSERT_EQ(mkfifo((drive.root() / fifo).c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    const auto result =
        RunProcess({testing::VantrelBinary(), "--headless", "--drive-c", drive.root().string(),
                    "--time-scale", "60", "--start-time", "2026-12-14 20:00:00"},
                   "", 3000, {}, {SIGTERM}, 300, "drive C: is");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << fifo;
    EXPECT_EQ(result.exitCode, 0) << fifo << "\n" << result.err;
    EXPECT_EQ(ExitScriptWrote(drive), "exit\n") << fifo;
    EXPECT_NE(result.err.find("File access denied"), std::string::npos) << fifo << "\n"
                                                                        << result.err;
  }
}

// A person runs the headless station from a shell and stops it with Ctrl-C:
// standard input stays open, a terminal or a pipe, and the reader waiting on
// it must not hold the station up.
TEST(Close, EndsHeadlessWithStandardInputStillOpen) {
  using testing::Stdin;
  struct Case {
    const char* name;
    Stdin input;
    int signal;
  };
  const Case cases[] = {
      {"terminal, SIGINT", Stdin::kTerminal, SIGINT},
      {"terminal, SIGTERM", Stdin::kTerminal, SIGTERM},
      {"terminal, SIGHUP", Stdin::kTerminal, SIGHUP},
      {"open pipe, SIGINT", Stdin::kOpenPipe, SIGINT},
      {"open pipe, SIGTERM", Stdin::kOpenPipe, SIGTERM},
      {"open pipe, SIGHUP", Stdin::kOpenPipe, SIGHUP},
  };
  for (const Case& c : cases) {
    TempDrive drive;
    drive.LayOutStation();
    drive.WriteExecutable("Vantrel/exit.bat", "#!/bin/sh\necho exit >> '" +
                                                  (drive.root() / "ran.txt").string() + "'\n");
    // Start-up's wait lasts 750 ms: the signal comes once the station runs.
    const std::vector<std::string> argv{testing::VantrelBinary(), "--headless", "--drive-c",
                                        drive.root().string(),    "--ftp-host", "ftp.station.net",
                                        "--time-scale",           "20",         "--start-time",
                                        "2026-12-14 20:00:00"};
    const auto start = std::chrono::steady_clock::now();
    const auto result =
        RunProcess(argv, "Edit12=60\n", 1200, {}, {c.signal}, 300, "drive C: is", c.input);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(result.exitCode, 0) << c.name << "\n" << result.err;
    EXPECT_EQ(ExitScriptWrote(drive), "exit\n") << c.name;
    EXPECT_LT(took, std::chrono::milliseconds(1200 + 3000)) << c.name;
  }
}

}  // namespace
}  // namespace vantrel
