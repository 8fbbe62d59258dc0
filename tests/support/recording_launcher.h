#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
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
// `keepRunning` counts as running until FinishAll(); one named in `runsForMs`
// runs for that long.
class RecordingLauncher : public Launcher {
 public:
  explicit RecordingLauncher(std::function<std::int64_t()> now) : now_(std::move(now)) {}

  LaunchId Launch(const std::string& path, const std::string& currentDirectory) override {
    launches.push_back({path, currentDirectory, now_()});
    if (onLaunch) onLaunch(path);
    ++lastId_;
    paths_[lastId_] = path;
    if (keepRunning.count(path)) running_.insert(lastId_);
    if (const auto it = runsForMs.find(path); it != runsForMs.end())
      endsAtMs_[lastId_] = now_() + it->second;
    return lastId_;
  }
  bool KeepsOutput() const override { return !printedOutput.empty(); }
  // Keeps `printedOutput` as what the script printed.
  LaunchId LaunchKeepingOutput(const std::string& path,
                               const std::string& currentDirectory) override {
    const LaunchId id = Launch(path, currentDirectory);
    outputs_[id] = printedOutput;
    return id;
  }
  std::optional<std::string> TakeOutput(LaunchId id) override {
    const auto kept = outputs_.find(id);
    if (kept == outputs_.end() || IsRunning(id)) return std::nullopt;
    std::string printed = std::move(kept->second);
    outputs_.erase(kept);
    return printed;
  }
  // Forgets the launches that have ended, as a long run needs.
  void ForgetEnded() {
    for (auto it = paths_.begin(); it != paths_.end();) {
      if (IsRunning(it->first)) {
        ++it;
        continue;
      }
      endsAtMs_.erase(it->first);
      outputs_.erase(it->first);
      it = paths_.erase(it);
    }
  }
  bool IsRunning(LaunchId id) override {
    const auto end = endsAtMs_.find(id);
    return running_.count(id) != 0 || (end != endsAtMs_.end() && now_() < end->second);
  }
  // A process id for each launch while it runs; a station started again on
  // the same launcher follows the launch by it.
  std::optional<std::int64_t> ProcessId(LaunchId id) override {
    if (!IsRunning(id)) return std::nullopt;
    return kFirstProcessId + id;
  }
  LaunchId Follow(std::int64_t processId, const std::string& path) override {
    const LaunchId id = processId - kFirstProcessId;
    followed.push_back(path);
    return IsRunning(id) ? id : 0;
  }
  LaunchId FindRunning(const std::string& path, const std::string& = "") override {
    for (const auto& [id, launched] : paths_)
      if (launched == path && IsRunning(id)) return id;
    return 0;
  }
  void FinishAll() { running_.clear(); }
  // The launches of `path` that run end now, as a killed script's.
  void Cut(const std::string& path) {
    for (const auto& [id, launched] : paths_) {
      if (launched != path || !IsRunning(id)) continue;
      running_.erase(id);
      endsAtMs_[id] = now_();
    }
  }

  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const auto& launch : launches) paths.push_back(launch.path);
    return paths;
  }

  std::vector<LaunchRecord> launches;
  std::function<void(const std::string&)> onLaunch;
  std::set<std::string> keepRunning;
  std::map<std::string, std::int64_t> runsForMs;
  std::string printedOutput;   // what every launched script prints, when not empty
  std::vector<std::string> followed;
  static constexpr std::int64_t kFirstProcessId = 4000;

 private:
  std::function<std::int64_t()> now_;
  std::set<LaunchId> running_;
  std::map<LaunchId, std::int64_t> endsAtMs_;
  std::map<LaunchId, std::string> paths_;
  std::map<LaunchId, std::string> outputs_;
  LaunchId lastId_ = 0;
};

}  // namespace vantrel::testing
