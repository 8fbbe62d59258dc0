#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace vantrel {

// A file list bound to a directory view: "[name]" for each directory ("." and
// ".." included), the bare name for each file, sorted ignoring letter case.
class FileList {
 public:
  enum class Shows { DirectoriesAndFiles, FilesOnly };
  using Observer = std::function<void(const std::vector<std::string>& entries)>;

  FileList(FileSystem& fileSystem, Shows shows) : fileSystem_(fileSystem), shows_(shows) {}
  void SetObserver(Observer observer) { observer_ = std::move(observer); }

  // A path that differs (as a file name) from the list's own is entered and read.
  void SetDirectory(const std::string& path);
  // Enters the list's directory and reads its entries again.
  void Update();

  const std::string& Directory() const { return directory_; }
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::string& Item(int index) const { return entries_.at(static_cast<std::size_t>(index)); }
  const std::vector<std::string>& Items() const { return entries_; }

 private:
  void Read();

  FileSystem& fileSystem_;
  Shows shows_;
  std::string directory_;
  std::vector<std::string> entries_;
  Observer observer_;
};

// A directory view: setting a path that is empty or the one shown (in any
// letter case) does nothing; any other is entered, stored in canonical form
// and handed to the bound file list.
class DirectoryView {
 public:
  // The directory shown and its subfolders, sorted.
  using Observer =
      std::function<void(const std::string& directory, const std::vector<std::string>& subfolders)>;

  DirectoryView(FileSystem& fileSystem, FileList& fileList)
      : fileSystem_(fileSystem), fileList_(fileList) {}
  void SetObserver(Observer observer) { observer_ = std::move(observer); }

  void SetDirectory(const std::string& path);  // throws InOutError; keeps the old one then
  const std::string& Directory() const { return directory_; }

 private:
  std::vector<std::string> Subfolders() const;

  FileSystem& fileSystem_;
  FileList& fileList_;
  std::string directory_;
  Observer observer_;
};

}  // namespace vantrel
