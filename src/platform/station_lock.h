#pragma once

#include <filesystem>
#include <memory>

namespace vantrel {

// Held while a station runs on a drive C:, so that no second one publishes
// the same meteors and rewrites the same script. The system releases it when
// the process ends, however it ends: no stale lock is ever left behind.
class StationLock {
 public:
  virtual ~StationLock() = default;

  // The lock of the drive C: at `driveRoot` (empty: the system's own drive
  // C:); nothing when another station holds it.
  static std::unique_ptr<StationLock> Take(const std::filesystem::path& driveRoot);
};

}  // namespace vantrel
