#pragma once

#include <filesystem>
#include <string>

namespace vantrel::testing {

// A temporary folder standing for drive C:, removed at the end.
class TempDrive {
 public:
  TempDrive();
  ~TempDrive();
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // `relative` uses forward slashes; folders on the way are created.
  std::filesystem::path Write(const std::string& relative, const std::string& bytes) const;
  std::filesystem::path MakeDir(const std::string& relative) const;
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;

 private:
  std::filesystem::path root_;
};

std::string ReadBytes(const std::filesystem::path& path);

}  // namespace vantrel::testing
