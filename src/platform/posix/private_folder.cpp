/*
 * Uses a path's permission bits both to shut a folder to group and others and to tell, in octal,
 * when they still have access.
 */
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "platform/private_folder.h"

namespace vantrel {

// The files in it are made readable by their owner alone already.
std::optional<std::string> KeepFolderPrivate(const std::filesystem::path& folder) {
  if (chmod(folder.c_str(), 0700) != 0) return std::generic_category().message(errno);
  return std::nullopt;
}

std::optional<std::string> OpenToOthers(const std::filesystem::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || (status.st_mode & 077) == 0) return std::nullopt;
  static constexpr char kDigits[] = "01234567";
  // The mask drops the file type and the setuid, setgid and sticky bits: 0100640 leaves 0640,
  // whose three-bit groups give "0640".
  const auto mode = status.st_mode & 0777;
  return std::string{'0', kDigits[(mode >> 6) & 7], kDigits[(mode >> 3) & 7], kDigits[mode & 7]};
}

std::string PrivateFolderHolders() {
  return "this account";
}

}  // namespace vantrel
