#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <vector>

#include "platform/station_lock.h"

namespace vantrel {
namespace {

// flock on the drive's own folder and on the real station folder (its
// links resolved): nothing is written on the drive.
class FolderLock : public StationLock {
 public:
  explicit FolderLock(std::vector<int> fds) : fds_(std::move(fds)) {}
  ~FolderLock() override {
    for (const int fd : fds_) close(fd);
  }

 private:
  std::vector<int> fds_;
};

}  // namespace

// Two drives whose Vantrel folders are one folder through a link are one
// station: the folder itself is locked too.
std::unique_ptr<StationLock> StationLock::Take(const std::filesystem::path& driveRoot) {
  const std::filesystem::path root = driveRoot.empty() ? "/" : driveRoot;
  std::vector<std::filesystem::path> folders{root};
  std::error_code error;
  const auto station = std::filesystem::canonical(root / "Vantrel", error);
  if (!error && station != std::filesystem::canonical(root, error)) folders.push_back(station);
  std::vector<int> fds;
  for (const auto& folder : folders) {
    const int fd = open(folder.c_str(), O_RDONLY | O_CLOEXEC);
    // A drive that cannot be opened is told by the station's own first steps.
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      for (const int held : fds) close(held);
      return nullptr;
    }
    fds.push_back(fd);
  }
  if (fds.empty()) return std::make_unique<StationLock>();
  return std::make_unique<FolderLock>(std::move(fds));
}

}  // namespace vantrel
