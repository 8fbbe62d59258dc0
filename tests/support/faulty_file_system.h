#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/file_system.h"
#include "platform/io_errors.h"

namespace vantrel::testing {

// The real disk, except that an operation on a chosen name fails with a
// chosen error number (32: held open by another program, as on Windows;
// 5: access denied; 112: the disk is full).
class FaultyFileSystem : public HostFileSystem {
 public:
  using HostFileSystem::HostFileSystem;
  enum class Operation { kOpen, kExamine, kCreateFolders, kList, kRename, kRemove };

  std::FILE* Open(const std::filesystem::path& hostPath, FileMode mode) override {
    if (const auto it = failOpen.find(hostPath.filename().string()); it != failOpen.end())
      throw MakeInOutError(it->second);
    return HostFileSystem::Open(hostPath, mode);
  }
  PathKind Examine(const std::filesystem::path& hostPath) override {
    FailIfChosen(Operation::kExamine, hostPath);
    return HostFileSystem::Examine(hostPath);
  }
  void CreateFolders(const std::filesystem::path& hostPath) override {
    FailIfChosen(Operation::kCreateFolders, hostPath);
    HostFileSystem::CreateFolders(hostPath);
  }
  std::vector<std::string> ListNames(const std::filesystem::path& hostFolder) override {
    FailIfChosen(Operation::kList, hostFolder);
    return HostFileSystem::ListNames(hostFolder);
  }
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    FailIfChosen(Operation::kRename, to);
    HostFileSystem::Rename(from, to);
  }
  void Remove(const std::filesystem::path& hostPath) override {
    FailIfChosen(Operation::kRemove, hostPath);
    HostFileSystem::Remove(hostPath);
  }

  std::map<std::string, int> failOpen;                          // file name, error number
  std::map<std::pair<Operation, std::string>, int> failOnName;  // the same for the others

 private:
  void FailIfChosen(Operation operation, const std::filesystem::path& hostPath) {
    auto name = hostPath.filename().string();
    if (name.empty()) name = hostPath.parent_path().filename().string();
    if (const auto it = failOnName.find({operation, name}); it != failOnName.end())
      throw MakeInOutError(it->second);
  }
};

}  // namespace vantrel::testing
