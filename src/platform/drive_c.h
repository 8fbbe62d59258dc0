#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// A Windows path resolved on this machine: the host path to open, and the
// Windows form to show ("C:\metrec\data\20261214").
struct ResolvedPath {
  std::filesystem::path host;
  std::string windows;
};

// Maps the station's Windows paths onto the host. On Windows, with no folder
// given, paths are used as they are. Otherwise a folder stands for drive C:,
// and each component is matched against the folder's entries without regard
// to letter case.
class DriveC {
 public:
  explicit DriveC(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // `path` may be absolute ("c:\x", "\x") or relative to `currentDirectory`
  // (a Windows form path). Empty when the path names another drive.
  std::optional<ResolvedPath> Resolve(const std::string& path,
                                      const std::string& currentDirectory) const;

  // The drive C: folder chosen from the option, then VANTREL_DRIVE_C, then
  // (not on Windows, where none means the real drive) $WINEPREFIX/drive_c,
  // then ~/.wine/drive_c.
  static std::filesystem::path Locate(const std::string& option);

 private:
  std::filesystem::path root_;
};

// The folders and file below C:\ that a Windows path names, absolute ("c:\x",
// "\x") or relative to `currentDirectory`, with "." and ".." taken; nothing
// when it names another drive.
std::optional<std::vector<std::string>> DriveCComponents(const std::string& path,
                                                         const std::string& currentDirectory);

// The components of a path, split at backslashes and slashes; empty ones dropped.
std::vector<std::string> SplitPathComponents(const std::string& path);

}  // namespace vantrel
