#include "app/station_stop.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "console/posted_tasks.h"
#include "console/station_paths.h"
#include "support/recording_launcher.h"
#include "support/temp_drive.h"
#include "support/virtual_station.h"

namespace vantrel {
namespace {

using testing::VirtualStation;

class NoHost : public SessionHost {
 public:
  void Post(std::function<void()>) override {}
  void CallBackIn(std::optional<int>) override {}
  void Closed() override { ++closed; }
  int closed = 0;
};

// A stop ends the program in some cases: each launch is noted in a file on
// the drive, which a test reads after the program (a death test's child) ended.
class Stop : public ::testing::Test {
 protected:
  Stop() {
    station.LayOutStation();
    session.Attach(station.form());
    station.launcher.onLaunch = [launches =
                                     launches.root() / "launches.txt"](const std::string& path) {
      std::ofstream(launches, std::ios::app) << path << "\n";
    };
  }
  std::string Launches() const {
    return launches.Exists("launches.txt") ? launches.Read("launches.txt") : "";
  }

  // A real folder: the launches must outlive a death test's child.
  testing::TempDrive launches;
  VirtualStation station;
  NoHost host;
  StationSession session{station.clock, 1.0, host};
  StationStop stop{session, std::make_unique<testing::RecordingLauncher>([] { return 0; })};
};

const std::string kExitScriptLaunched = std::string(kExitScript) + "\n";

TEST_F(Stop, AWindowClosedBetweenTasksClosesAtOnceAndOnlyOnce) {
  EXPECT_TRUE(stop.WindowCloses());
  EXPECT_TRUE(stop.WindowCloses());
  EXPECT_EQ(Launches(), kExitScriptLaunched);
}

TEST_F(Stop, ASecondCloseWhileTheFirstWaitsForTheTaskEndsTheProgramAtOnce) {
  EXPECT_EXIT(session.RunInTurn([&] {
    if (stop.WindowCloses()) std::exit(2);  // the first waits for the task
    if (!Launches().empty()) std::exit(3);
    stop.WindowCloses();
    std::exit(4);
  }),
              ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Launches(), kExitScriptLaunched);
}

// A second signal while the close launches the exit script (a slow start of
// the script) waits for that launch before it ends the program.
TEST_F(Stop, ASecondSignalWhileTheCloseLaunchesTheExitScriptWaitsForIt) {
  EXPECT_EXIT(
      {
        PostedTasks posted;
        stop.WatchSignals([&](std::function<void()> task) { posted.Post(std::move(task)); });
        station.launcher.onLaunch = [file = launches.root() /
                                            "launches.txt"](const std::string& path) {
          kill(getpid(), SIGINT);  // the second signal comes while the script starts
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          std::ofstream(file, std::ios::app) << path << "\n";
        };
        kill(getpid(), SIGINT);
        for (int waited = 0; waited < 5000; ++waited) {
          for (const auto& task : posted.Take()) task();  // the close, on the station's thread
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::exit(5);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Launches(), kExitScriptLaunched);
}

TEST_F(Stop, TheSessionEndingClosesInsideTheRunningTask) {
  EXPECT_EXIT(session.RunInTurn([&] { stop.SessionEnds(); }), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Launches(), kExitScriptLaunched);
}

}  // namespace
}  // namespace vantrel
