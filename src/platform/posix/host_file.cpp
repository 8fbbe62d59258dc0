#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host_file.h"

namespace vantrel {

// Opened without waiting, so that a FIFO or a device standing for a file
// (as a hung share would) never holds the station's thread; anything but a
// regular file is refused. What the station writes is its account's alone:
// a journal may hold what a server echoed, a script the login's names.
std::FILE* OpenStdioFile(const std::filesystem::path& hostPath, FileMode mode) {
  int flags = O_CLOEXEC | O_NONBLOCK;
  mode_t permissions = 0600;
  const char* stdioMode = "rb";
  switch (mode) {
    case FileMode::kRead:
      flags |= O_RDONLY;
      break;
    case FileMode::kWrite:
      flags |= O_WRONLY | O_CREAT | O_TRUNC;
      stdioMode = "wb";
      break;
    case FileMode::kAppend:
      flags |= O_WRONLY | O_CREAT | O_APPEND;
      stdioMode = "ab";
      break;
    case FileMode::kCreatePrivate:
      flags |= O_WRONLY | O_CREAT | O_EXCL;
      stdioMode = "wb";
      break;
  }
  const int fd = open(hostPath.c_str(), flags, permissions);
  if (fd < 0) return nullptr;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(fd);
    errno = EACCES;
    return nullptr;
  }
  if (mode != FileMode::kRead && (status.st_mode & 077) != 0)
    fchmod(fd, status.st_mode & 0700);  // a file of an earlier version, left as it was if not ours
  std::FILE* file = fdopen(fd, stdioMode);
  if (!file) close(fd);
  return file;
}

}  // namespace vantrel
