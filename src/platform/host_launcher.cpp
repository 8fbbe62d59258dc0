/*
 * Keeps the table of launches that may still run.
 */
#include "platform/launcher.h"

namespace vantrel {

HostLauncher::HostLauncher(DriveC drive, std::string batchRunner)
    : drive_(std::move(drive)), batchRunner_(std::move(batchRunner)) {}

LaunchId HostLauncher::Track(std::int64_t system, bool followed) {
  // Ids count up from 1, so neither 0 nor kUntrackedLaunch is ever handed out.
  const LaunchId id = nextId_++;
  running_[id] = {system, followed};
  return id;
}

bool HostLauncher::IsRunning(LaunchId id) {
  // Ended processes must leave the table before the lookup.
  ReapFinished();
  return running_.count(id) != 0;
}

}  // namespace vantrel
