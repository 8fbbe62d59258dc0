/*
 * Windows' side of drive C:, where the default root is empty and paths go to the real drives.
 */
#include "platform/drive_c_host.h"

namespace vantrel {

bool HasCaseSensitiveEntry(const std::filesystem::path&, const std::string&) {
  return false;
}

std::optional<ResolvedPath> ResolveOnHostDrives(const std::string& path) {
  std::error_code ec;
  // A relative path is completed from the process's own current directory, not the station's.
  const auto absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
  return ResolvedPath{absolute, absolute.string()};
}

std::filesystem::path DefaultDriveCRoot() {
  return {};
}

std::filesystem::path WineDriveCRoot() {
  return {};
}

}  // namespace vantrel
