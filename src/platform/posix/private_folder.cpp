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

std::string PrivateFolderHolders() {
  return "this account";
}

}  // namespace vantrel
