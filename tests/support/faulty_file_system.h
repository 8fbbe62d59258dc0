#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/file_system.h"
#include "platform/io_errors.h"
#include "support/forwarding_file_system.h"

namespace vantrel::testing {

// A disk, except that an operation on a chosen name fails with a chosen
// error number (32: held open by another program, as on Windows; 5: access
// denied; 112: the disk is full).
class FaultyFileSystem : public ForwardingFileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& disk) : ForwardingFileSystem(disk) {}
  enum class Operation { kOpen, kExamine, kCreateFolders, kList, kRename, kRemove, kWrite };

  std::unique_ptr<OpenFile> Open(const std::filesystem::path& hostPath, FileMode mode) override {
    ++opened[hostPath.filename().string()];
    if (const auto it = failOpen.find(hostPath.filename().string()); it != failOpen.end())
      throw MakeInOutError(it->second);
    auto file = disk_.Open(hostPath, mode);
    if (const auto it = failOnName.find({Operation::kWrite, hostPath.filename().string()});
        it != failOnName.end())
      return std::make_unique<FullFile>(std::move(file), it->second);
    return file;
  }
  PathKind Examine(const std::filesystem::path& hostPath) override {
    FailIfChosen(Operation::kExamine, hostPath);
    return disk_.Examine(hostPath);
  }
  void CreateFolders(const std::filesystem::path& hostPath) override {
    FailIfChosen(Operation::kCreateFolders, hostPath);
    disk_.CreateFolders(hostPath);
  }
  std::vector<std::string> ListNames(const std::filesystem::path& hostFolder) override {
    FailIfChosen(Operation::kList, hostFolder);
    return disk_.ListNames(hostFolder);
  }
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    FailIfChosen(Operation::kRename, to);
    disk_.Rename(from, to);
  }
  void Remove(const std::filesystem::path& hostPath) override {
    FailIfChosen(Operation::kRemove, hostPath);
    disk_.Remove(hostPath);
  }

  std::map<std::string, int> opened;  // how often each file name was opened
  std::map<std::string, int> failOpen;                          // file name, error number
  std::map<std::pair<Operation, std::string>, int> failOnName;  // the same for the others

 private:
  // A file whose writes reach the system's cache and fail when handed on,
  // as on a full disk: the flush, the sync and the close fail.
  class FullFile : public OpenFile {
   public:
    FullFile(std::unique_ptr<OpenFile> file, int error) : file_(std::move(file)), error_(error) {}
    std::size_t Read(char* buffer, std::size_t size) override { return file_->Read(buffer, size); }
    void Write(std::string_view bytes) override { file_->Write(bytes); }
    void Flush() override { throw MakeInOutError(error_); }
    void Sync() override { throw MakeInOutError(error_); }
    void Close() override { throw MakeInOutError(error_); }

   private:
    std::unique_ptr<OpenFile> file_;
    int error_;
  };

  void FailIfChosen(Operation operation, const std::filesystem::path& hostPath) {
    auto name = hostPath.filename().string();
    if (name.empty()) name = hostPath.parent_path().filename().string();
    if (const auto it = failOnName.find({operation, name}); it != failOnName.end())
      throw MakeInOutError(it->second);
  }
};

}  // namespace vantrel::testing
