#pragma once

#include <map>
#include <string>

#include "platform/file_system.h"
#include "platform/io_errors.h"

namespace vantrel::testing {

// The real disk, except that opening a file of a chosen name fails with a
// chosen error number (32: held open by another program, as on Windows).
class FaultyFileSystem : public HostFileSystem {
 public:
  using HostFileSystem::HostFileSystem;

  std::FILE* Open(const std::filesystem::path& hostPath, FileMode mode) override {
    if (const auto it = failOpen.find(hostPath.filename().string()); it != failOpen.end())
      throw MakeInOutError(it->second);
    return HostFileSystem::Open(hostPath, mode);
  }

  std::map<std::string, int> failOpen;  // file name, error number
};

}  // namespace vantrel::testing
