/*
 * Opens stdio streams on POSIX, with a separate path for private files.
 */
#include <fcntl.h>
#include <unistd.h>

#include "platform/host_file.h"

namespace vantrel {

std::FILE* OpenStdioFile(const std::filesystem::path& hostPath, FileMode mode) {
  if (mode == FileMode::kCreatePrivate) {
    // O_EXCL makes an existing file an error, and 0600 applies from the moment of creation.
    const int fd = open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "wb");
    if (!file) close(fd);
    return file;
  }
  // Indexed by the mode's value, so the order must match FileMode.
  const char* const modes[] = {"rb", "wb", "ab"};
  return std::fopen(hostPath.c_str(), modes[static_cast<int>(mode)]);
}

}  // namespace vantrel
