#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "platform/drive_c.h"

namespace vantrel {

// Identifies a launched script while it may still run; 0 stands for none.
using LaunchId = std::int64_t;

// Starts outside scripts without waiting for them; their outcome is not observed.
class Launcher {
 public:
  virtual ~Launcher() = default;
  // `path` is a Windows path; the script starts in `currentDirectory`.
  virtual LaunchId Launch(const std::string& path, const std::string& currentDirectory) = 0;
  virtual bool IsRunning(LaunchId id) = 0;
};

// Launches on this machine. On Windows through the shell's "open" verb.
// Elsewhere an executable file is started directly; a .bat or .cmd that is not
// executable goes to the batch runner (e.g. "wine cmd /c") when one is set.
class HostLauncher : public Launcher {
 public:
  using Warn = std::function<void(const std::string& message)>;
  HostLauncher(DriveC drive, std::string batchRunner, Warn warn);
  ~HostLauncher() override;

  LaunchId Launch(const std::string& path, const std::string& currentDirectory) override;
  bool IsRunning(LaunchId id) override;

 private:
  void ReapFinished();
  void WarnOnce(const std::string& path, const std::string& message);

  DriveC drive_;
  std::string batchRunner_;
  Warn warn_;
  std::set<LaunchId> running_;
  std::set<std::string> warned_;
};

}  // namespace vantrel
