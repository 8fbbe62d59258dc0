/*
 * Small operations on host folders, built on the error_code forms of std::filesystem. Each
 * function decides itself what a failure means: a plain false, the unchanged path, silence or a
 * StationError.
 */
#include "platform/host_folders.h"

#include <cstdio>
#include <random>

#include "platform/station_error.h"
#include "platform/text/text_encoding.h"

namespace vantrel {

bool IsHostFolder(const std::filesystem::path& path) {
  std::error_code ec;
  // An error, such as a missing path, counts as no folder.
  return std::filesystem::is_directory(path, ec);
}

bool SameHostFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec);
}

std::filesystem::path AbsoluteHostPath(const std::filesystem::path& path) {
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(path, ec);
  // When no absolute form can be made, the caller gets its own path back.
  return ec ? path : absolute;
}

std::filesystem::path NewTemporaryFolder(const std::string& prefix) {
  std::error_code ec;
  const auto temporary = std::filesystem::temp_directory_path(ec);
  std::random_device random;
  // A name already taken by a folder gives false without an error, so another random name is
  // tried, up to 100 in all; a real error ends the loop at once.
  for (int attempt = 0; !ec && attempt < 100; ++attempt) {
    char name[16];
    std::snprintf(name, sizeof name, "%08x", static_cast<unsigned>(random()));
    const auto path = temporary / (prefix + name);
    // Made here and now, so that no other program's folder is taken.
    if (std::filesystem::create_directory(path, ec)) return path;
  }
  throw StationError("cannot create a temporary folder in " + Utf8FromPath(temporary));
}

void RemoveHostTree(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

void MakeExecutable(const std::filesystem::path& path) {
  using std::filesystem::perms;
  std::error_code ec;
  // Adds the owner's right to run the file and leaves its other permissions as they are.
  std::filesystem::permissions(path, perms::owner_exec, std::filesystem::perm_options::add, ec);
  if (ec) throw StationError("cannot make " + Utf8FromPath(path) + " executable");
}

}  // namespace vantrel
