#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host_directory.h"
#include "platform/io_errors.h"

namespace vantrel {

void EnterHostDirectory(const std::filesystem::path& host) {
  // Search permission to change into it and read permission to list it, as
  // the effective user has them.
  if (faccessat(AT_FDCWD, host.c_str(), R_OK | X_OK, AT_EACCESS) != 0)
    throw MakeInOutError(CodeFromErrno(errno, false));
}

std::optional<std::string> SystemCurrentDirectory() {
  return std::nullopt;
}

bool IsHiddenEntry(const std::filesystem::directory_entry& entry) {
  return entry.path().filename().string().starts_with(".");
}

}  // namespace vantrel
