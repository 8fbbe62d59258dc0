#include "console/records/local_folders.h"

#include <algorithm>
#include <utility>

#include "platform/environment.h"
#include "platform/text/text_encoding.h"

namespace vantrel {
namespace {

// A folder as the words name it: without the separator at its end.
std::string Trimmed(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

// A folder that stands for nothing more than a drive or the root names no place.
bool NamesAPlace(const std::string& folder) {
  return folder.size() > 3;
}

}  // namespace

LocalFolders::LocalFolders(std::vector<std::pair<std::string, std::string>> folders) {
  for (auto& [folder, standsFor] : folders) {
    std::string trimmed = Trimmed(std::move(folder));
    if (NamesAPlace(trimmed)) folders_.emplace_back(std::move(trimmed), std::move(standsFor));
  }
  std::sort(folders_.begin(), folders_.end(),
            [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

LocalFolders LocalFolders::Of(const FileSystem& fileSystem) {
  std::vector<std::pair<std::string, std::string>> folders = {
      {Utf8FromPath(fileSystem.HostPath("C:\\")), "C:"}};
  for (const char* home : {"HOME", "USERPROFILE"})
    if (std::string value = EnvironmentValue(home); !value.empty())
      folders.emplace_back(std::move(value), "~");
  return LocalFolders(std::move(folders));
}

std::string LocalFolders::Hide(std::string text) const {
  for (const auto& [folder, standsFor] : folders_) {
    for (auto at = text.find(folder); at != std::string::npos;
         at = text.find(folder, at + standsFor.size()))
      text.replace(at, folder.size(), standsFor);
  }
  return text;
}

}  // namespace vantrel
