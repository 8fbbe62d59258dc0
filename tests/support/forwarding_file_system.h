/*
 * Passes each file system call unchanged to the disk given at construction. It keeps nothing but a
 * reference to that disk, so the current directory is the wrapped disk's, and wrappers around one
 * disk share it. An override in a derived class is met only by calls made through the wrapper:
 * calls the wrapped disk makes on itself go to its own methods.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace vantrel::testing {

// A disk that hands every operation on to another: the test disks that
// change a few of them derive from it.
class ForwardingFileSystem : public FileSystem {
 public:
  // Takes no ownership: the disk must outlive this object.
  explicit ForwardingFileSystem(FileSystem& disk) : disk_(disk) {}

  std::string EnterDirectory(const std::string& path) override {
    return disk_.EnterDirectory(path);
  }
  std::string CurrentDirectory() const override { return disk_.CurrentDirectory(); }
  std::vector<DirectoryEntry> ListDirectory(const std::string& canonicalPath) override {
    return disk_.ListDirectory(canonicalPath);
  }
  std::filesystem::path HostPath(const std::string& path) const override {
    return disk_.HostPath(path);
  }
  std::unique_ptr<OpenFile> Open(const std::filesystem::path& hostPath, FileMode mode) override {
    return disk_.Open(hostPath, mode);
  }
  PathKind Examine(const std::filesystem::path& hostPath) override {
    return disk_.Examine(hostPath);
  }
  void CreateFolders(const std::filesystem::path& hostPath) override {
    disk_.CreateFolders(hostPath);
  }
  std::vector<std::string> ListNames(const std::filesystem::path& hostFolder) override {
    return disk_.ListNames(hostFolder);
  }
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    disk_.Rename(from, to);
  }
  void Remove(const std::filesystem::path& hostPath) override { disk_.Remove(hostPath); }
  void SyncFolder(const std::filesystem::path& hostFolder) override {
    disk_.SyncFolder(hostFolder);
  }

 protected:
  // Protected so that an override can do its own check first and then pass the call on.
  FileSystem& disk_;
};

}  // namespace vantrel::testing
