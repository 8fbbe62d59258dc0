#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/launcher.h"

namespace vantrel::testing {

struct LaunchRecord {
  std::string path;
  std::string currentDirectory;
  std::int64_t atMs;
};

// Records launches instead of starting anything. A launch of a script named in
// `keepRunning` counts as running until FinishAll().
class RecordingLauncher : public Launcher {
 public:
  explicit RecordingLauncher(std::function<std::int64_t()> now) : now_(std::move(now)) {}

  LaunchId Launch(const std::string& path, const std::string& currentDirectory) override {
    launches.push_back({path, currentDirectory, now_()});
    if (onLaunch) onLaunch(path);
    ++lastId_;
    if (keepRunning.count(path)) running_.insert(lastId_);
    return lastId_;
  }
  bool IsRunning(LaunchId id) override { return running_.count(id) != 0; }
  void FinishAll() { running_.clear(); }

  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const auto& launch : launches) paths.push_back(launch.path);
    return paths;
  }

  std::vector<LaunchRecord> launches;
  std::function<void(const std::string&)> onLaunch;
  std::set<std::string> keepRunning;

 private:
  std::function<std::int64_t()> now_;
  std::set<LaunchId> running_;
  LaunchId lastId_ = 0;
};

}  // namespace vantrel::testing
