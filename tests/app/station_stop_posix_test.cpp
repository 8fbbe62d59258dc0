#include "app/station_stop.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

#include "console/station_paths.h"
#include "support/recording_launcher.h"
#include "support/temp_drive.h"
#include "support/virtual_station.h"

namespace vantrel {
namespace {

using testing::VirtualStation;

class NoHost : public LoopHost {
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
  StationLoop session{station.clock, 1.0, host};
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

// Whether a thread of this process other than the caller waits on a futex
// (a condition variable): the signal watcher, once it has taken a signal and
// waits for the close to launch the exit script.
bool AnotherThreadWaitsOnAFutex() {
  const std::string self = std::to_string(gettid());
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    if (task.path().filename() == self) continue;
    long call = -1;
    std::ifstream(task.path() / "syscall") >> call;
    if (call == SYS_futex) return true;
  }
  return false;
}

// A second signal while the close launches the exit script waits for that
// launch before it ends the program. The launch goes on only once the signal
// watcher has taken the second signal and waits: a program that ended at the
// second signal would have ended by then, its exit script never launched.
TEST_F(Stop, ASecondSignalWhileTheCloseLaunchesTheExitScriptWaitsForIt) {
  EXPECT_EXIT(
      {
        std::mutex mutex;
        std::condition_variable posted;
        std::deque<std::function<void()>> tasks;
        stop.WatchSignals([&](std::function<void()> task) {
          const std::lock_guard lock(mutex);
          tasks.push_back(std::move(task));
          posted.notify_all();
        });
        station.launcher.onLaunch = [file = launches.root() /
                                            "launches.txt"](const std::string& path) {
          kill(getpid(), SIGINT);  // the second signal comes while the script starts
          while (!AnotherThreadWaitsOnAFutex()) std::this_thread::yield();
          std::ofstream(file, std::ios::app) << path << "\n";
        };
        kill(getpid(), SIGINT);
        for (;;) {  // the station's thread: the close comes as a posted task
          std::unique_lock lock(mutex);
          posted.wait(lock, [&] { return !tasks.empty(); });
          const auto task = std::move(tasks.front());
          tasks.pop_front();
          lock.unlock();
          task();
        }
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Launches(), kExitScriptLaunched);
}

// The end of the session as a console event brings it: on a thread of its
// own, which the system ends the process after. A watcher that calls its
// request at once, on a thread, stands for it.
StationStop::Watch SessionEndsOnAThread() {
  return [](std::function<void(StopRequest)> request) {
    std::thread([request = std::move(request)] { request(StopRequest::kSessionEnds); }).detach();
  };
}

TEST_F(Stop, TheSessionEndingIsTakenInsideTheRunningTaskAndEndsTheProgram) {
  EXPECT_EXIT(session.RunInTurn([&] {
    std::mutex mutex;
    std::condition_variable posted;
    std::function<void()> task;
    stop.WatchSignals(
        [&](std::function<void()> work) {
          const std::lock_guard lock(mutex);
          task = std::move(work);
          posted.notify_all();
        },
        SessionEndsOnAThread());
    // The task's wait takes posted work, as every front-end's does.
    std::unique_lock lock(mutex);
    posted.wait(lock, [&] { return task != nullptr; });
    lock.unlock();
    task();
    std::exit(2);
  }),
              ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Launches(), kExitScriptLaunched);
}

TEST_F(Stop, TheSessionEndingLaunchesTheExitScriptItselfWhenTheStationsThreadIsStuck) {
  auto emergencyLauncher = std::make_unique<testing::RecordingLauncher>([] { return 0; });
  emergencyLauncher->onLaunch = station.launcher.onLaunch;
  StationStop quickStop{session, std::move(emergencyLauncher), std::chrono::milliseconds(20)};
  EXPECT_EXIT(
      {
        std::mutex mutex;
        std::condition_variable never;
        // Posted work is never taken: a task stuck in a call that takes no messages.
        quickStop.WatchSignals([](std::function<void()>) {}, SessionEndsOnAThread());
        std::unique_lock lock(mutex);
        for (;;) never.wait(lock);
      },
      ::testing::ExitedWithCode(0), "the session ends: closing at once");
  EXPECT_EQ(Launches(), kExitScriptLaunched);
}

TEST_F(Stop, TheSessionEndingClosesInsideTheRunningTask) {
  EXPECT_EXIT(session.RunInTurn([&] { stop.SessionEnds(); }), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Launches(), kExitScriptLaunched);
}

}  // namespace
}  // namespace vantrel
