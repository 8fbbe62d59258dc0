// The launcher on this machine: what starts, what is reported, and the state
// a script starts in. (On Windows the shell's "open" verb starts scripts.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/launcher.h"
#include "platform/station_error.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::TempDrive;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Blocks until the script has ended (it may have already).
void WaitUntilEnded(HostLauncher& launcher, LaunchId id) {
  if (const auto process = launcher.ProcessId(id)) {
    siginfo_t ended{};
    waitid(P_PID, static_cast<id_t>(*process), &ended, WEXITED | WNOWAIT);
  }
  EXPECT_FALSE(launcher.IsRunning(id));
}

TEST(HostLauncher, StartsWhatCanRunAndReportsWhatCannot) {
  struct Case {
    const char* name;
    std::string script;
    bool executable;
    std::string runner;
    std::string failure;  // empty: starts and runs
  };
  const std::string records = "#!/bin/sh\necho ran >> ran.txt\n";
  const Case cases[] = {
      {"executable script", records, true, "", ""},
      {"batch file through its runner", "echo ran >> ran.txt\n", false, "/bin/sh", ""},
      {"runner given with words", "echo ran >> ran.txt\n", false, "/bin/sh -e", ""},
      {"batch file without a runner", "echo ran\n", false, "",
       "cannot launch c:\\Vantrel\\job.bat: it is not executable and no batch runner is set "
       "(--batch-runner)"},
      {"missing interpreter", "#!/nonexistent/interpreter\n", true, "",
       "cannot launch c:\\Vantrel\\job.bat: its interpreter /nonexistent/interpreter (the "
       "script's #! line) cannot be run: No such file or directory"},
      {"missing runner", "echo ran\n", false, "/nonexistent/runner",
       "cannot launch c:\\Vantrel\\job.bat: /nonexistent/runner: No such file or directory"},
  };
  for (const Case& c : cases) {
    TempDrive drive;
    drive.MakeDir("Vantrel/upload");
    if (c.executable)
      drive.WriteExecutable("Vantrel/job.bat", c.script);
    else
      drive.Write("Vantrel/job.bat", c.script);
    HostLauncher launcher(DriveC(drive.root()), c.runner);
    if (c.failure.empty()) {
      const LaunchId id = launcher.Launch("c:\\Vantrel\\job.bat", "C:\\Vantrel\\upload");
      EXPECT_NE(id, 0) << c.name;
      WaitUntilEnded(launcher, id);
      EXPECT_EQ(drive.Read("Vantrel/upload/ran.txt"), "ran\n") << c.name;
    } else {
      try {
        launcher.Launch("c:\\Vantrel\\job.bat", "C:\\Vantrel\\upload");
        ADD_FAILURE() << c.name << ": started";
      } catch (const StationError& error) {
        EXPECT_EQ(std::string(error.what()).rfind(c.failure, 0), 0u) << error.what();
      }
    }
  }
  TempDrive drive;
  HostLauncher launcher(DriveC(drive.root()), "");
  EXPECT_THROW(launcher.Launch("c:\\Vantrel\\none.bat", "C:\\"), StationError);
}

// A script that the station cannot stop must still be stoppable by others:
// the station's blocked and ignored signals and its open files stay with it.
TEST(HostLauncher, AScriptStartsWithDefaultSignalsAndOnlyTheStandardFiles) {
  TempDrive drive;
  drive.WriteExecutable("job.sh",
                        "#!/bin/sh\n"
                        "ls /proc/$$/fd > files.txt\n"
                        // The shell's own mask changes while it starts a command.
                        "exec grep -E '^Sig(Blk|Ign)' /proc/self/status > signals.txt\n");
  sigset_t blocked, old;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  sigaddset(&blocked, SIGINT);
  pthread_sigmask(SIG_BLOCK, &blocked, &old);
  const auto oldPipe = signal(SIGPIPE, SIG_IGN);
  const int held = dup2(open("/dev/null", O_RDONLY), 42);  // as a log file held open

  HostLauncher launcher(DriveC(drive.root()), "");
  const LaunchId id = launcher.Launch("c:\\job.sh", "C:\\");
  WaitUntilEnded(launcher, id);

  close(held);
  signal(SIGPIPE, oldPipe);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  // Bits of the signals 1 to 31 (above them, the C library's own).
  const std::string signals = drive.Read("signals.txt");
  EXPECT_EQ(signals.substr(0, 33), "SigBlk:\t0000000000000000\nSigIgn:\t");
  EXPECT_EQ(std::stoul(signals.substr(41, 8), nullptr, 16) & 0x7FFFFFFFu, 0u) << signals;
  // The shell's own: 0, 1, 2 and, from 10 on, the script it reads and its
  // saved descriptors.
  std::set<std::string> files;
  for (const std::string& fd : Lines(drive.Read("files.txt"))) files.insert(fd);
  std::erase_if(files, [](const std::string& fd) { return fd.size() == 2 && fd[0] == '1'; });
  EXPECT_EQ(files, (std::set<std::string>{"0", "1", "2"}));
}

// Ctrl-C pressed twice: the second SIGINT reaches the station's process group
// while the close starts the exit script. The script must start all the same.
TEST(HostLauncher, AStopSignalToTheStationsGroupNeverEndsAScriptBeforeItStarts) {
  TempDrive drive;
  constexpr int kScripts = 150;
  for (int i = 0; i < kScripts; ++i)
    drive.WriteExecutable("job" + std::to_string(i) + ".sh",
                          "#!/bin/sh\n: > mark" + std::to_string(i) + "\n");
  // In a process group of its own, so that the signals reach only this test.
  const pid_t station = fork();
  ASSERT_GE(station, 0);
  if (station == 0) {
    setpgid(0, 0);
    struct sigaction taken {};
    taken.sa_handler = [](int) {};
    taken.sa_flags = SA_RESTART;
    sigaction(SIGINT, &taken, nullptr);
    const pid_t group = getpid();
    const pid_t signaller = fork();
    if (signaller == 0) {
      for (;;) kill(-group, SIGINT);
    }
    HostLauncher launcher(DriveC(drive.root()), "");
    std::vector<LaunchId> ids;
    for (int i = 0; i < kScripts; ++i)
      ids.push_back(launcher.Launch("c:\\job" + std::to_string(i) + ".sh", "C:\\"));
    for (const LaunchId id : ids)
      if (const auto process = launcher.ProcessId(id))
        while (waitpid(static_cast<pid_t>(*process), nullptr, 0) < 0 && errno == EINTR) {
        }
    kill(signaller, SIGKILL);
    waitpid(signaller, nullptr, 0);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(station, &status, 0), station);
  ASSERT_TRUE(WIFEXITED(status));
  int started = 0;
  for (int i = 0; i < kScripts; ++i)
    started += std::filesystem::exists(drive.root() / ("mark" + std::to_string(i)));
  EXPECT_EQ(started, kScripts);
}

// What a script prints may hold what the server echoed of the login: it is
// kept in memory, never in a file, and given once the script has ended.
TEST(HostLauncher, AScriptsOutputIsKeptInMemoryAndGivenOnceItHasEnded) {
  TempDrive drive;
  drive.WriteExecutable("job.sh", "#!/bin/sh\necho PASS s3cret\necho to error >&2\n");
  HostLauncher launcher(DriveC(drive.root()), "");
  const LaunchId id = launcher.LaunchKeepingOutput("c:\\job.sh", "C:\\");
  WaitUntilEnded(launcher, id);
  EXPECT_EQ(launcher.TakeOutput(id), "PASS s3cret\nto error\n");
  EXPECT_EQ(launcher.TakeOutput(id), std::nullopt);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive.root()), {}), 1);
}

// Ends a script that waits on a named pipe (whatever the test's outcome).
struct Gate {
  explicit Gate(std::filesystem::path at) : path(std::move(at)) { mkfifo(path.c_str(), 0600); }
  ~Gate() { Open(O_NONBLOCK); }
  // Blocks until the script opens the pipe, unless `flags` says otherwise.
  void Open(int flags = 0) {
    if (opened) return;
    opened = true;
    const int writer = open(path.c_str(), O_WRONLY | flags);
    if (writer < 0) return;
    [[maybe_unused]] const auto written = write(writer, "go\n", 3);
    close(writer);
  }
  std::filesystem::path path;
  bool opened = false;
};

// A station started again follows the upload script that its last run
// started, and only while that process is the script.
TEST(HostLauncher, FollowsAScriptThatAnEarlierRunStarted) {
  TempDrive drive;
  Gate gate(drive.root() / "gate");
  const auto ready = drive.root() / "ready";
  ASSERT_EQ(mkfifo(ready.c_str(), 0600), 0);
  drive.WriteExecutable("Vantrel/job.bat", "#!/bin/sh\necho started > '" + ready.string() +
                                               "'\nread line < '" + gate.path.string() + "'\n");
  // Open before the launch: the script's line reaches it once the script runs.
  const int started = open(ready.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(started, 0);
  HostLauncher earlier(DriveC(drive.root()), "");
  const LaunchId id = earlier.Launch("c:\\Vantrel\\job.bat", "C:\\");
  const auto process = earlier.ProcessId(id);
  ASSERT_TRUE(process);
  // A restarted station looks long after the start; here, once the script runs.
  pollfd running{started, POLLIN, 0};
  EXPECT_EQ(poll(&running, 1, 30000), 1);
  close(started);

  HostLauncher again(DriveC(drive.root()), "");
  EXPECT_EQ(again.Follow(*process, "c:\\Vantrel\\other.bat"), 0);
  EXPECT_EQ(again.Follow(1, "c:\\Vantrel\\job.bat"), 0);
  const LaunchId followed = again.Follow(*process, "c:\\Vantrel\\job.bat");
  ASSERT_NE(followed, 0);
  EXPECT_TRUE(again.IsRunning(followed));
  // One whose record of the launch was lost finds it by the script's path,
  // and another station's script of the same name is not it.
  HostLauncher recordLost(DriveC(drive.root()), "");
  EXPECT_EQ(recordLost.FindRunning("c:\\Vantrel\\other.bat"), 0);
  const LaunchId found = recordLost.FindRunning("c:\\Vantrel\\job.bat");
  EXPECT_EQ(recordLost.ProcessId(found), process);
  TempDrive otherDrive;
  otherDrive.WriteExecutable("Vantrel/job.bat", "#!/bin/sh\n");
  EXPECT_EQ(HostLauncher(DriveC(otherDrive.root()), "").FindRunning("c:\\Vantrel\\job.bat"), 0);
  gate.Open();
  // Ended: a zombie of the earlier run's until that reaps it, and not running.
  siginfo_t ended{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(*process), &ended, WEXITED | WNOWAIT), 0);
  EXPECT_FALSE(again.IsRunning(followed));
  EXPECT_FALSE(recordLost.IsRunning(found));
  EXPECT_FALSE(earlier.IsRunning(id));
}

// A station finds its own script only, not that of a drive whose folder ends
// in the path of its own.
TEST(HostLauncher, FindsTheScriptOfItsOwnDriveOnly) {
  TempDrive drive, outer;
  const auto nested = outer.root() / drive.root().relative_path();
  Gate gate(outer.root() / "gate");
  const auto ready = outer.root() / "ready";
  ASSERT_EQ(mkfifo(ready.c_str(), 0600), 0);
  std::filesystem::create_directories(nested / "Vantrel");
  std::ofstream(nested / "Vantrel/job.bat") << "#!/bin/sh\necho started > '" + ready.string() +
                                                   "'\nread line < '" + gate.path.string() + "'\n";
  std::filesystem::permissions(nested / "Vantrel/job.bat", std::filesystem::perms::owner_all);
  const int started = open(ready.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(started, 0);
  HostLauncher nestedStation(DriveC(nested), "");
  const LaunchId id = nestedStation.Launch("c:\\Vantrel\\job.bat", "C:\\");
  ASSERT_NE(id, 0);
  pollfd running{started, POLLIN, 0};
  EXPECT_EQ(poll(&running, 1, 30000), 1);
  close(started);

  EXPECT_EQ(HostLauncher(DriveC(drive.root()), "").FindRunning("c:\\Vantrel\\job.bat"), 0);
  EXPECT_NE(HostLauncher(DriveC(nested), "").FindRunning("c:\\Vantrel\\job.bat"), 0);
  gate.Open();
  WaitUntilEnded(nestedStation, id);
}

}  // namespace
}  // namespace vantrel
