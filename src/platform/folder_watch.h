#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace vantrel {

// Tells of the files written into a folder, by the system's change
// notification (no look at the folder again and again): inotify on Linux,
// ReadDirectoryChangesW on Windows.
class FolderWatch {
 public:
  virtual ~FolderWatch() = default;
  // From now on, `written` gets the name of each file written into `folder`
  // or moved there, on a thread of the watch's own; the watch of a folder
  // before ends. False, with `why`, when the system cannot watch it.
  virtual bool Watch(const std::filesystem::path& folder,
                     std::function<void(const std::string& name)> written, std::string& why) = 0;
  // No call of `written` comes after this returns.
  virtual void Stop() = 0;
};

// This system's watch.
std::unique_ptr<FolderWatch> MakeHostFolderWatch();

}  // namespace vantrel
