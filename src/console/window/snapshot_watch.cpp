/*
 * Turns file names from the folder watch into tasks: the callback given to Watch drops names that
 * are no snapshot's, and the task it posts hands the digits to arrived_.
 */
#include "console/window/snapshot_watch.h"

#include <utility>

#include "platform/text/ascii_case.h"

namespace vantrel {

SnapshotWatch::SnapshotWatch(FolderWatch* watch, TaskPoster& poster,
                             std::function<void(const std::string&)> arrived)
    : watch_(watch),
      poster_(poster),
      arrived_(std::move(arrived)),
      self_(std::make_shared<SnapshotWatch*>(this)) {}

SnapshotWatch::~SnapshotWatch() {
  if (watch_ && !folder_.empty()) watch_->Stop();
}

std::string SnapshotWatch::Follow(const std::filesystem::path& hostFolder) {
  if (!watch_ || hostFolder == folder_) return "";
  folder_ = hostFolder;
  std::string why;
  const bool watching = watch_->Watch(
      hostFolder,
      [&poster = poster_, self = std::weak_ptr<SnapshotWatch*>(self_)](const std::string& name) {
        const std::string digits = SnapshotTimeDigits(name);
        if (digits.empty()) return;
        // The task may run after this object is gone: the weak pointer then locks to nothing and
        // the snapshot is dropped.
        poster.Post([self, digits] {
          if (const auto alive = self.lock()) (*alive)->arrived_(digits);
        });
      },
      why);
  // Left empty, folder_ lets the next Follow try the same folder again.
  if (!watching) folder_.clear();
  return watching ? "" : why;
}

std::string SnapshotTimeDigits(const std::string& name) {
  if (name.size() != 10 || LowerAscii(name.substr(6)) != ".bmp") return "";
  for (std::size_t i = 0; i < 6; ++i)
    if (name[i] < '0' || name[i] > '9') return "";
  return name.substr(0, 6);
}

}  // namespace vantrel
