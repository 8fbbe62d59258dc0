#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/drive_c.h"

namespace vantrel {

// Identifies a launched script while it may still run; 0 stands for none. A
// launcher never gives the same id twice, so that an ended launch never
// passes for a later one that the system gave the same handle or process id.
using LaunchId = std::int64_t;
// A script that was started but cannot be followed (never "running").
inline constexpr LaunchId kUntrackedLaunch = -1;
// How much of a script's output is kept.
inline constexpr std::size_t kKeptOutputBytes = std::size_t{64} * 1024;

// Starts outside scripts without waiting for them; their outcome is not observed.
class Launcher {
 public:
  virtual ~Launcher() = default;
  // `path` is a Windows path; the script starts in `currentDirectory`. Throws
  // StationError, naming the script and the reason, when it cannot be started.
  virtual LaunchId Launch(const std::string& path, const std::string& currentDirectory) = 0;
  virtual bool IsRunning(LaunchId id) = 0;
  // The system's process id of a launch that still runs; nothing when it has
  // ended or none can be told.
  virtual std::optional<std::int64_t> ProcessId(LaunchId id) {
    (void)id;
    return std::nullopt;
  }
  // Follows the process `processId` that an earlier run of the station
  // started for the script at `path`, as if launched here: a launch id while
  // it still runs, 0 when it has ended or the process is another program.
  virtual LaunchId Follow(std::int64_t processId, const std::string& path) {
    (void)processId;
    (void)path;
    return 0;
  }
  // What lets a later run of the station find a script that this one is
  // about to launch, should the record of the launch be lost: kept with the
  // intent to launch it, and given back to FindRunning. Empty when the
  // system tells without it.
  virtual std::string Witness() { return ""; }
  // A process that runs the script at `path`, started by an earlier run of the
  // station (after it gave `witness`) whose record of the launch was lost,
  // followed as if launched here; 0 when none runs or none can be told.
  virtual LaunchId FindRunning(const std::string& path, const std::string& witness = "") {
    (void)path;
    (void)witness;
    return 0;
  }
  // Whether LaunchKeepingOutput keeps what a script prints.
  virtual bool KeepsOutput() const { return false; }
  // As Launch; where the system lets the station keep them, the script's
  // standard output and error are kept in memory, never on a disk, for
  // TakeOutput: what a script prints may hold a password.
  virtual LaunchId LaunchKeepingOutput(const std::string& path,
                                       const std::string& currentDirectory) {
    return Launch(path, currentDirectory);
  }
  // Once the launch has ended: what it printed (its first kKeptOutputBytes),
  // given once. Nothing while it runs or when nothing was kept.
  virtual std::optional<std::string> TakeOutput(LaunchId id) {
    (void)id;
    return std::nullopt;
  }
};

// Launches on this machine. On Windows through the shell's "open" verb, of
// the script or, when one is set, of the batch runner with the script's path.
// Elsewhere an executable file is started directly; a .bat or .cmd that is not
// executable goes to the batch runner (e.g. "wine cmd /c") when one is set.
// A script starts as an outside program: its own session, default signal
// handling, no signal blocked, and no open file but standard input (empty),
// output and error (both the station's standard error).
class HostLauncher : public Launcher {
 public:
  HostLauncher(DriveC drive, std::string batchRunner);
  ~HostLauncher() override;
  HostLauncher(const HostLauncher&) = delete;
  HostLauncher& operator=(const HostLauncher&) = delete;

  LaunchId Launch(const std::string& path, const std::string& currentDirectory) override;
  bool IsRunning(LaunchId id) override;
  std::optional<std::int64_t> ProcessId(LaunchId id) override;
  LaunchId Follow(std::int64_t processId, const std::string& path) override;
  std::string Witness() override;
  LaunchId FindRunning(const std::string& path, const std::string& witness = "") override;
  bool KeepsOutput() const override;
  LaunchId LaunchKeepingOutput(const std::string& path,
                               const std::string& currentDirectory) override;
  std::optional<std::string> TakeOutput(LaunchId id) override;

 private:
  // A launch that may still run: the system's handle (Windows) or process
  // id (POSIX) of its process.
  struct Process {
    std::int64_t system = 0;
    bool followed = false;  // started by an earlier run of the station
  };

  // POSIX: starts the script with its output to the file `output`, or to
  // the station's standard error when it is -1.
  LaunchId Start(const std::string& path, const std::string& currentDirectory, int output);
  LaunchId Track(std::int64_t system, bool followed);
  // Forgets the launches whose process has ended, letting their handles go.
  void ReapFinished();

  DriveC drive_;
  std::string batchRunner_;
  std::map<LaunchId, Process> running_;
  // The in-memory files that hold the output of launches not yet taken.
  std::map<LaunchId, std::int64_t> outputs_;
  LaunchId nextId_ = 1;
};

}  // namespace vantrel
