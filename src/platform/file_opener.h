#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/open_file.h"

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
// test can stand in for the disk (an in-memory one, or one that fails on
// purpose). Each operation throws InOutError with the station's error number
// when it fails.
class FileOpener {
 public:
  virtual ~FileOpener() = default;
  // 2 or 3 for a missing file or folder, 5 for a folder opened as a file; on
  // Windows 32 for a file held open by another program.
  virtual std::unique_ptr<OpenFile> Open(const std::filesystem::path& hostPath, FileMode mode) = 0;
  // Missing, a file or a folder; anything else that keeps it from being
  // known (access denied on the way) throws.
  virtual PathKind Examine(const std::filesystem::path& hostPath) = 0;
  // Creates a folder and those on its way; one that exists is fine.
  virtual void CreateFolders(const std::filesystem::path& hostPath) = 0;
  // The names in a folder.
  virtual std::vector<std::string> ListNames(const std::filesystem::path& hostFolder) = 0;
  // Renames a file, replacing one of the new name.
  virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Removes a file; one that is missing is fine.
  virtual void Remove(const std::filesystem::path& hostPath) = 0;
  // Hands a folder's entries to the disk: a file created in it, or renamed
  // into it, then outlives a power cut.
  virtual void SyncFolder(const std::filesystem::path& hostFolder) = 0;
};

// The host's own disk.
FileOpener& HostFiles();

}  // namespace vantrel
