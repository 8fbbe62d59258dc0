#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/drive_c.h"
#include "platform/file_opener.h"

namespace vantrel {

struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;
};

// The station's view of the disk: a current directory, entering folders,
// enumerating them, the host path of a Windows path, and opening files.
class FileSystem : public FileOpener {
 public:
  // Makes `path` the current directory; returns its canonical full path
  // (no trailing backslash except at a drive root). Throws InOutError.
  virtual std::string EnterDirectory(const std::string& path) = 0;
  virtual std::string CurrentDirectory() const = 0;
  // Normal files and directories, "." and ".." included where the folder has
  // them; hidden and system entries are left out. Throws InOutError.
  virtual std::vector<DirectoryEntry> ListDirectory(const std::string& canonicalPath) = 0;
  // Throws "Invalid filename" for a path no host path stands for.
  virtual std::filesystem::path HostPath(const std::string& path) const = 0;
};

// The real disk, through a drive C: folder.
class HostFileSystem : public FileSystem {
 public:
  explicit HostFileSystem(DriveC drive);

  std::string EnterDirectory(const std::string& path) override;
  std::string CurrentDirectory() const override { return current_; }
  std::vector<DirectoryEntry> ListDirectory(const std::string& canonicalPath) override;
  std::filesystem::path HostPath(const std::string& path) const override;
  std::unique_ptr<OpenFile> Open(const std::filesystem::path& hostPath, FileMode mode) override {
    return HostFiles().Open(hostPath, mode);
  }
  PathKind Examine(const std::filesystem::path& hostPath) override {
    return HostFiles().Examine(hostPath);
  }
  void CreateFolders(const std::filesystem::path& hostPath) override {
    HostFiles().CreateFolders(hostPath);
  }
  std::vector<std::string> ListNames(const std::filesystem::path& hostFolder) override {
    return HostFiles().ListNames(hostFolder);
  }
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    HostFiles().Rename(from, to);
  }
  void Remove(const std::filesystem::path& hostPath) override { HostFiles().Remove(hostPath); }
  void SyncFolder(const std::filesystem::path& hostFolder) override {
    HostFiles().SyncFolder(hostFolder);
  }

  const DriveC& drive() const { return drive_; }

 private:
  DriveC drive_;
  std::string current_;
};

}  // namespace vantrel
