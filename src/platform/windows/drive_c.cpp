/*
 * Leaves paths to Windows: a path is made absolute by the system's own rules, both drive C: roots
 * are empty, and no entry counts as case-sensitive.
 */
#include "platform/drive_c_host.h"
#include "platform/text/text_encoding.h"

namespace vantrel {

bool HasCaseSensitiveEntry(const std::filesystem::path&, const std::string&) {
  return false;
}

std::optional<ResolvedPath> ResolveOnHostDrives(const std::string& path) {
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(PathFromUtf8(path), ec);
  return ResolvedPath{absolute, Utf8FromPath(absolute)};
}

std::filesystem::path DefaultDriveCRoot() {
  return {};
}

std::filesystem::path WineDriveCRoot() {
  return {};
}

}  // namespace vantrel
