#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/station_lock.h"

namespace vantrel {
namespace {

// flock on the drive's own folder: nothing is written on the drive.
class FolderLock : public StationLock {
 public:
  explicit FolderLock(int fd) : fd_(fd) {}
  ~FolderLock() override { close(fd_); }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<StationLock> StationLock::Take(const std::filesystem::path& driveRoot) {
  const int fd = open(driveRoot.empty() ? "/" : driveRoot.c_str(), O_RDONLY | O_CLOEXEC);
  // A drive that cannot be opened is told by the station's own first steps.
  if (fd < 0) return std::make_unique<StationLock>();
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<FolderLock>(fd);
}

}  // namespace vantrel
