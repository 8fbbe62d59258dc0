#include "platform/file_system.h"

#include <cerrno>
#include <system_error>

#include "platform/io_errors.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vantrel {
namespace {

bool IsHidden(const std::filesystem::directory_entry& entry) {
#ifdef _WIN32
  const DWORD attributes = GetFileAttributesW(entry.path().c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
#else
  return entry.path().filename().string().starts_with(".");
#endif
}

bool IsDriveRoot(const std::string& windowsPath) {
  return windowsPath.size() <= 3 && windowsPath.size() >= 2 && windowsPath[1] == ':';
}

}  // namespace

HostFileSystem::HostFileSystem(DriveC drive) : drive_(std::move(drive)) {
  current_ = "C:\\";
#ifdef _WIN32
  std::error_code ec;
  if (drive_.root().empty()) current_ = std::filesystem::current_path(ec).string();
#endif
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
  current_ = resolved->windows;
#ifdef _WIN32
  // Launched scripts inherit the process's current directory.
  if (!SetCurrentDirectoryW(resolved->host.c_str())) throw MakeInOutError(kPathNotFound);
  if (drive_.root().empty()) {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, buffer);
    current_ = std::filesystem::path(std::wstring(buffer, length)).string();
  }
#endif
  return current_;
}

std::vector<DirectoryEntry> HostFileSystem::ListDirectory(const std::string& canonicalPath) {
  const auto host = HostPath(canonicalPath);
  std::vector<DirectoryEntry> entries;
  if (!IsDriveRoot(canonicalPath)) {
    entries.push_back({".", true});
    entries.push_back({"..", true});
  }
  std::error_code ec;
  std::filesystem::directory_iterator it(host, ec);
  if (ec) throw MakeInOutError(CodeFromErrorCode(ec, false));
  for (std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) throw MakeInOutError(CodeFromErrorCode(ec, true));
    if (IsHidden(*it)) continue;
    std::error_code statError;
    const auto status = it->status(statError);
    if (statError) continue;
    if (std::filesystem::is_directory(status))
      entries.push_back({it->path().filename().string(), true});
    else if (std::filesystem::is_regular_file(status))
      entries.push_back({it->path().filename().string(), false});
  }
  return entries;
}

}  // namespace vantrel
