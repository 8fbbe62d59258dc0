/*
 * Locates the drive C folder from the Wine environment variables and checks names directly against
 * the host's file system.
 */
#include <cstdlib>

#include "platform/drive_c_host.h"

namespace vantrel {

bool HasCaseSensitiveEntry(const std::filesystem::path& folder, const std::string& name) {
  std::error_code ec;
  return std::filesystem::exists(folder / name, ec);
}

std::optional<ResolvedPath> ResolveOnHostDrives(const std::string&) {
  return std::nullopt;
}

std::filesystem::path DefaultDriveCRoot() {
  return WineDriveCRoot();
}

std::filesystem::path WineDriveCRoot() {
  // An empty WINEPREFIX counts as unset; without HOME as well, the result is ./.wine/drive_c.
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix)
    return std::filesystem::path(prefix) / "drive_c";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : ".") / ".wine" / "drive_c";
}

}  // namespace vantrel
