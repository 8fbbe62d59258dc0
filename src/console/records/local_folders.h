#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace vantrel {

// The folders of this machine that the station's words may name (the folder
// that stands for drive C:, the account's home): the copies put on the
// public site name them by what they stand for, never by where they are.
class LocalFolders {
 public:
  explicit LocalFolders(std::vector<std::pair<std::string, std::string>> folders);
  // Those of `fileSystem`'s drive C: and of the account's home.
  static LocalFolders Of(const FileSystem& fileSystem);

  // `text` with each folder named by what it stands for: "C:", "~".
  std::string Hide(std::string text) const;

 private:
  std::vector<std::pair<std::string, std::string>> folders_;  // longest first
};

}  // namespace vantrel
