#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/forwarding_file_system.h"
#include "support/memory_file_system.h"

namespace vantrel::testing {

// Drive C: in memory that knows what a power cut may leave of it. A file's
// bytes last once the file is synced; a file's name in a folder (a new file,
// a new folder, a rename, a removal) lasts once the folder is synced, and a
// new folder lost takes what it holds with it. What the disk held when
// AllLasting() was called lasts.
class PowerCutDisk : public ForwardingFileSystem {
 public:
  explicit PowerCutDisk(MemoryFileSystem& disk) : ForwardingFileSystem(disk), memory_(disk) {}

  void AllLasting() {
    tracks_.clear();
    newFolders_.clear();
  }
  // Called after each change to a file's bytes or names, and each sync.
  std::function<void()> onChange;

  // The drives a power cut now may leave, among the changes of the files
  // that `varies` names (by key; the others are kept as they are): every
  // change lost, every change kept, and each file's change alone lost,
  // kept or cut short over both. A file's bytes that extend its lasting
  // bytes are cut at every byte when `everyByte` names it, otherwise at the
  // middle.
  // A changed file's bytes that extend its lasting ones may also be torn:
  // at their new length, with the second half zeros or garbage.
  std::vector<MemoryFileSystem::Image> CrashImages(
      const std::function<bool(const std::string&)>& varies,
      const std::function<bool(const std::string&)>& everyByte) const;
  // One drive a power cut now may leave, each changed file of `varies` at
  // a point of its own: `pick(n)` chooses one of its n outcomes.
  MemoryFileSystem::Image CrashImage(const std::function<bool(const std::string&)>& varies,
                                     const std::function<std::size_t(std::size_t)>& pick) const;

  std::unique_ptr<OpenFile> Open(const std::filesystem::path& hostPath, FileMode mode) override;
  void CreateFolders(const std::filesystem::path& hostPath) override;
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  void Remove(const std::filesystem::path& hostPath) override;
  void SyncFolder(const std::filesystem::path& hostFolder) override;

  // A file's bytes, as the open file has them now, last.
  void Synced(const std::string& key);
  void Changed() {
    if (onChange) onChange();
  }

 private:
  struct Change {
    std::string key;
    std::string name;
    std::vector<std::optional<std::string>> outcomes;  // what a power cut may leave of it
    bool folder = false;  // a new folder: lost (with what it holds) or kept
  };
  std::vector<Change> Changes(const std::function<bool(const std::string&)>& varies,
                              const std::function<bool(const std::string&)>& everyByte) const;
  static MemoryFileSystem::Image With(MemoryFileSystem::Image image, const Change& change,
                                      const std::optional<std::string>& outcome);
  struct Track {
    std::string name;
    std::optional<std::string> lasting;     // what a power cut leaves at this name
    std::optional<std::string> syncedData;  // the bytes of the file under this name, as synced
    bool nameLasting = true;                // the folder knows the file under this name
  };
  Track& TrackOf(const std::filesystem::path& hostPath);
  std::optional<std::string> Current(const std::string& key) const;

  MemoryFileSystem& memory_;
  std::map<std::string, Track> tracks_;  // the files changed since AllLasting(), by key
  // The folders made since AllLasting() whose parent was not synced since, by
  // key: their names.
  std::map<std::string, std::string> newFolders_;
};

}  // namespace vantrel::testing
