#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace vantrel::testing {

// Drive C: in memory: folders and files by their host paths, which stand
// under "/drive-c" and match without regard to the letter case of ASCII letters,
// as on Windows. Nothing touches the real disk.
class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem();

  std::string EnterDirectory(const std::string& path) override;
  std::string CurrentDirectory() const override { return current_; }
  std::vector<DirectoryEntry> ListDirectory(const std::string& canonicalPath) override;
  std::filesystem::path HostPath(const std::string& path) const override;

  std::unique_ptr<OpenFile> Open(const std::filesystem::path& hostPath, FileMode mode) override;
  PathKind Examine(const std::filesystem::path& hostPath) override;
  void CreateFolders(const std::filesystem::path& hostPath) override;
  std::vector<std::string> ListNames(const std::filesystem::path& hostFolder) override;
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  void Remove(const std::filesystem::path& hostPath) override;
  // A folder's entries are lasting as soon as made; a crash test records the syncs.
  void SyncFolder(const std::filesystem::path& hostFolder) override;
  // Removes a folder and all it holds.
  void RemoveAll(const std::filesystem::path& hostPath);

  // The whole drive, by each path's key: what a test keeps and lays down again.
  struct Entry {
    std::string name;  // as first spelt
    bool folder = false;
    std::string bytes;
  };
  using Image = std::map<std::string, Entry>;
  Image Export() const;
  // The bytes its files and names hold, as a measure of its memory.
  std::size_t BytesHeld() const;
  // A file's bytes by its key; none for a folder or nothing.
  std::optional<std::string> FileBytes(const std::string& key) const;
  void Import(const Image& image);
  // How a host path is found: its key, in lower case.
  static std::string Key(const std::filesystem::path& hostPath);

 private:
  struct Node {
    std::string name;  // as first spelt
    bool folder = false;
    std::shared_ptr<std::string> bytes = std::make_shared<std::string>();
  };
  using Nodes = std::map<std::string, Node>;  // by the path's key

  // The Windows form of a stored folder: "C:\metrec\data".
  std::string WindowsPath(const std::string& key) const;
  Node* Find(const std::filesystem::path& hostPath);
  void NeedParent(const std::filesystem::path& hostPath);

  Nodes nodes_;
  std::string current_ = "C:\\";
};

}  // namespace vantrel::testing
