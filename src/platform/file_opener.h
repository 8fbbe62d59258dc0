#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {

enum class FileMode {
  kRead,    // shared for reading only, on Windows
  kWrite,   // created, or emptied
  kAppend,  // created when missing
  // Created, never an existing file (that fails with EEXIST), readable by its
  // owner only from the start where the system has such rights (POSIX).
  kCreatePrivate,
};

// What is at a host path.
enum class PathKind { kMissing, kFile, kFolder, kOther };

// Reaches files and folders by their host paths: every read and write of a
// file's content, and every change to a folder, goes through one, so that a
// test can stand in for the disk. The folder operations act on the host's
// disk unless a stand-in overrides them; each throws InOutError with the
// station's error number when it fails.
class FileOpener {
 public:
  virtual ~FileOpener() = default;
  // Null with errno set when the file cannot be opened; on Windows it may
  // throw InOutError with the system's own error number instead (32: held
  // open by another program; 5: may not be opened).
  virtual std::FILE* Open(const std::filesystem::path& hostPath, FileMode mode) = 0;

  // Missing, a file or a folder; anything else that keeps it from being
  // known (access denied on the way) throws.
  virtual PathKind Examine(const std::filesystem::path& hostPath);
  // Creates a folder and those on its way; one that exists is fine.
  virtual void CreateFolders(const std::filesystem::path& hostPath);
  // The names in a folder.
  virtual std::vector<std::string> ListNames(const std::filesystem::path& hostFolder);
  // Renames a file, replacing one of the new name.
  virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to);
  // Removes a file; one that is missing is fine.
  virtual void Remove(const std::filesystem::path& hostPath);
};

// The host's own disk.
FileOpener& HostFiles();

}  // namespace vantrel
