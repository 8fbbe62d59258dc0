#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/host_file.h"
#include "platform/io_errors.h"

namespace vantrel {

void SyncFileToDisk(std::FILE* file) {
  if (fsync(fileno(file)) != 0) throw MakeInOutError(CodeFromErrno(errno, true));
}

void SyncFolderToDisk(const std::filesystem::path& hostFolder) {
  const int fd = open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw MakeInOutError(CodeFromErrno(errno, false));
  // A file system that cannot sync a folder (EINVAL) keeps its entries its own way.
  const bool synced = fsync(fd) == 0 || errno == EINVAL;
  const int error = errno;
  close(fd);
  if (!synced) throw MakeInOutError(CodeFromErrno(error, true));
}

}  // namespace vantrel
