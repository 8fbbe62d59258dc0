/*
 * Keeps the station's current directory as Windows text and resolves paths against it through
 * DriveC. Entering a folder updates that text, which later relative paths depend on. With an empty
 * drive root the system's own current directory is used for it where that can be read.
 */
#include "platform/file_system.h"

#include <cerrno>
#include <system_error>

#include "platform/io_errors.h"

#include "platform/host_directory.h"
#include "platform/text/text_encoding.h"

namespace vantrel {
namespace {

// True for "C:" and "C:\", the forms with no parent folder to list.
bool IsDriveRoot(const std::string& windowsPath) {
  return windowsPath.size() <= 3 && windowsPath.size() >= 2 && windowsPath[1] == ':';
}

}  // namespace

HostFileSystem::HostFileSystem(DriveC drive) : drive_(std::move(drive)) {
  current_ = "C:\\";
  if (drive_.root().empty()) current_ = SystemCurrentDirectory().value_or(current_);
}

std::filesystem::path HostFileSystem::HostPath(const std::string& path) const {
  const auto resolved = drive_.Resolve(path, current_);
  if (!resolved) throw MakeInOutError(kPathNotFound);
  return resolved->host;
}

std::string HostFileSystem::EnterDirectory(const std::string& path) {
  const auto resolved = drive_.Resolve(path, current_);
  if (!resolved) throw MakeInOutError(kPathNotFound);
  std::error_code ec;
  if (!std::filesystem::is_directory(resolved->host, ec)) throw MakeInOutError(kPathNotFound);
  // current_ is changed only after the checks and this call, so an error thrown before then leaves
  // it as it was.
  EnterHostDirectory(resolved->host);
  current_ = resolved->windows;
  // Asked after the folder was entered, so the system's own spelling replaces the resolved one.
  if (drive_.root().empty()) current_ = SystemCurrentDirectory().value_or(current_);
  return current_;
}

std::vector<DirectoryEntry> HostFileSystem::ListDirectory(const std::string& canonicalPath) {
  const auto host = HostPath(canonicalPath);
  std::vector<DirectoryEntry> entries;
  // A drive root gets no "." and "..", so ".." is not offered where there is nowhere to go.
  if (!IsDriveRoot(canonicalPath)) {
    entries.push_back({".", true});
    entries.push_back({"..", true});
  }
  std::error_code ec;
  std::filesystem::directory_iterator it(host, ec);
  if (ec) throw MakeInOutError(CodeFromErrorCode(ec, false));
  for (std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) throw MakeInOutError(CodeFromErrorCode(ec, true));
    if (IsHiddenEntry(*it)) continue;
    std::error_code statError;
    const auto status = it->status(statError);
    // An entry whose status cannot be read is left out instead of failing the whole listing.
    if (statError) continue;
    // Entries that are neither folders nor regular files, such as sockets, are dropped.
    if (std::filesystem::is_directory(status))
      entries.push_back({Utf8FromPath(it->path().filename()), true});
    else if (std::filesystem::is_regular_file(status))
      entries.push_back({Utf8FromPath(it->path().filename()), false});
  }
  return entries;
}

}  // namespace vantrel
