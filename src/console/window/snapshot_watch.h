#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "console/task_poster.h"
#include "platform/folder_watch.h"

namespace vantrel {

// Tonight's night folder watched for MetRec's snapshots ("hhmmss.bmp"): each
// one written is handed to the station's thread, as a task of its own.
class SnapshotWatch {
 public:
  // Through `watch` (none: nothing is watched), each snapshot posted to the
  // station's thread through `poster`.
  SnapshotWatch(FolderWatch* watch, TaskPoster& poster,
                std::function<void(const std::string& timeDigits)> arrived);
  ~SnapshotWatch();
  SnapshotWatch(const SnapshotWatch&) = delete;
  SnapshotWatch& operator=(const SnapshotWatch&) = delete;

  // Watches `hostFolder` from now on (the one before no more); why not, when
  // the system cannot; nothing when it watches.
  std::string Follow(const std::filesystem::path& hostFolder);
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  FolderWatch* const watch_;
  TaskPoster& poster_;
  std::function<void(const std::string&)> arrived_;
  std::filesystem::path folder_;
  // This object, for the work posted back to it; gone with it.
  std::shared_ptr<SnapshotWatch*> self_;
};

// The time digits of a snapshot's file name ("201530" of "201530.bmp"), or
// nothing when the name is not a snapshot's.
std::string SnapshotTimeDigits(const std::string& name);

}  // namespace vantrel
