#include "platform/launcher.h"

namespace vantrel {

HostLauncher::HostLauncher(DriveC drive, std::string batchRunner)
    : drive_(std::move(drive)), batchRunner_(std::move(batchRunner)) {}

bool HostLauncher::IsRunning(LaunchId id) {
  ReapFinished();
  return running_.count(id) != 0;
}

}  // namespace vantrel
