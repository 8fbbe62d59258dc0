/*
 * Passes changes on to an in-memory drive at once and records beside it what would outlast a power
 * cut. A track holds, for each changed file, the bytes a cut would leave, the bytes last synced
 * and whether its folder knows the name. Syncing a file settles its bytes and syncing its folder
 * settles its name; a new file needs both. Changes compares the tracks with the live drive and
 * lists the possible outcomes, which CrashImage and CrashImages lay over an export of it.
 */
#include "support/power_cut_disk.h"

#include <utility>

namespace vantrel::testing {
namespace {

// An open file of the drive: its syncs make its bytes last.
class PowerCutFile : public OpenFile {
 public:
  PowerCutFile(std::unique_ptr<OpenFile> file, PowerCutDisk& disk, std::string key)
      : file_(std::move(file)), disk_(disk), key_(std::move(key)) {}

  std::size_t Read(char* buffer, std::size_t size) override { return file_->Read(buffer, size); }
  void Write(std::string_view bytes) override {
    file_->Write(bytes);
    // Reported after the write, so onChange sees the new bytes on the drive while they are not yet
    // lasting.
    disk_.Changed();
  }
  void Flush() override { file_->Flush(); }
  void Sync() override {
    file_->Sync();
    // Recorded before Changed, so that onChange already finds the synced bytes counted.
    disk_.Synced(key_);
    disk_.Changed();
  }
  void Close() override { file_->Close(); }

 private:
  std::unique_ptr<OpenFile> file_;
  // Held by reference: the drive must outlive its open files.
  PowerCutDisk& disk_;
  std::string key_;
};

}  // namespace

std::optional<std::string> PowerCutDisk::Current(const std::string& key) const {
  return memory_.FileBytes(key);
}

// The first call for a file takes its present bytes as both lasting and synced, so it has to come
// before the drive is altered. A file that does not exist yet starts with no value in either.
PowerCutDisk::Track& PowerCutDisk::TrackOf(const std::filesystem::path& hostPath) {
  const std::string key = MemoryFileSystem::Key(hostPath);
  const auto found = tracks_.find(key);
  if (found != tracks_.end()) return found->second;
  const auto bytes = Current(key);
  return tracks_[key] = Track{hostPath.filename().string(), bytes, bytes, true};
}

std::unique_ptr<OpenFile> PowerCutDisk::Open(const std::filesystem::path& hostPath, FileMode mode) {
  if (mode == FileMode::kRead) return disk_.Open(hostPath, mode);
  Track& track = TrackOf(hostPath);
  // Asked before opening, which may create the file.
  const bool existed = disk_.Examine(hostPath) == PathKind::kFile;
  auto file = disk_.Open(hostPath, mode);
  if (!existed) {
    track.nameLasting = false;
    // Until the file is synced, a folder sync can make no more than an empty file last. An
    // existing file that is opened for writing keeps its old lasting bytes instead.
    track.syncedData = "";
  }
  Changed();
  return std::make_unique<PowerCutFile>(std::move(file), *this, MemoryFileSystem::Key(hostPath));
}

void PowerCutDisk::Synced(const std::string& key) {
  const auto found = tracks_.find(key);
  if (found == tracks_.end()) return;
  Track& track = found->second;
  track.syncedData = Current(key);
  // With the name still unsettled, the bytes wait in syncedData: a new file synced with "abc" has
  // no lasting value until SyncFolder gives it "abc".
  if (track.nameLasting) track.lasting = track.syncedData;
}

void PowerCutDisk::CreateFolders(const std::filesystem::path& hostPath) {
  std::vector<std::filesystem::path> made;
  // Gathers the missing folders from the innermost outwards before they are made, since afterwards
  // new ones could not be told from old.
  for (std::filesystem::path folder = hostPath; !folder.empty() && folder != folder.parent_path() &&
                                                disk_.Examine(folder) == PathKind::kMissing;
       folder = folder.parent_path())
    made.push_back(folder);
  disk_.CreateFolders(hostPath);
  for (const auto& folder : made)
    newFolders_[MemoryFileSystem::Key(folder)] = folder.filename().string();
  if (!made.empty()) Changed();
}

void PowerCutDisk::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  Track& source = TrackOf(from);
  Track& target = TrackOf(to);
  disk_.Rename(from, to);
  // The synced bytes travel with the file, but the target's lasting value stays. If "new" is
  // renamed over "old", a cut leaves "old" at the target until the folder is synced. Both tracks
  // are taken before the rename, while the drive still shows the old state.
  target.syncedData = source.syncedData;
  target.nameLasting = false;
  source.nameLasting = false;
  Changed();
}

void PowerCutDisk::Remove(const std::filesystem::path& hostPath) {
  if (disk_.Examine(hostPath) != PathKind::kFile) return disk_.Remove(hostPath);
  Track& track = TrackOf(hostPath);
  disk_.Remove(hostPath);
  // The lasting bytes are kept, so the file may come back after a cut until its folder is synced.
  track.nameLasting = false;
  Changed();
}

void PowerCutDisk::SyncFolder(const std::filesystem::path& hostFolder) {
  disk_.SyncFolder(hostFolder);
  const std::string folder = MemoryFileSystem::Key(hostFolder) + "/";
  for (auto& [key, track] : tracks_) {
    // Direct children alone are settled; files deeper down wait for a sync of their own folder.
    if (!key.starts_with(folder) || key.find('/', folder.size()) != std::string::npos) continue;
    if (track.nameLasting) continue;
    // A name that is gone becomes lastingly absent. One that is there lasts with its synced bytes,
    // not its current ones.
    track.lasting =
        Current(key) ? std::optional<std::string>(track.syncedData.value_or("")) : std::nullopt;
    track.nameLasting = true;
  }
  std::erase_if(newFolders_, [&](const auto& made) {
    return made.first.starts_with(folder) &&
           made.first.find('/', folder.size()) == std::string::npos;
  });
  Changed();
}

std::vector<PowerCutDisk::Change> PowerCutDisk::Changes(
    const std::function<bool(const std::string&)>& varies,
    const std::function<bool(const std::string&)>& everyByte) const {
  std::vector<Change> changes;
  for (const auto& [key, track] : tracks_) {
    if (!varies(key)) continue;
    const auto current = Current(key);
    if (current == track.lasting) continue;
    // The lasting state has to come first, as CrashImages takes outcomes[0] for a lost change.
    Change change{key, track.name, {track.lasting, current}};
    if (current) {
      const std::string base = track.lasting.value_or("");
      const bool extends = current->starts_with(base);
      // Bytes that merely extend the lasting ones can be cut in the new part alone; a rewritten
      // file can be cut from its start.
      const std::size_t from = extends ? base.size() : 0;
      if (everyByte(key)) {
        for (std::size_t cut = from + 1; cut < current->size(); ++cut)
          change.outcomes.push_back(current->substr(0, cut));
      } else if (current->size() > from + 1) {
        // From lasting "ab" and current "abcdef", from is 2 and the cut falls at 2 + 4 / 2 = 4,
        // leaving "abcd". With everyByte the cuts are "abc", "abcd" and "abcde".
        change.outcomes.push_back(current->substr(0, from + (current->size() - from) / 2));
      }
      // A torn write: the file has its new length, but the end of what was
      // written never reached the disk, and reads as zeros or as garbage.
      if (current->size() > from + 1) {
        // In the same example 4 bytes are kept and the last 2 become filler, once for each filler.
        const std::size_t kept = from + (current->size() - from) / 2;
        for (const char filler : {'\0', '\xA5'})
          change.outcomes.push_back(current->substr(0, kept) +
                                    std::string(current->size() - kept, filler));
      }
    }
    changes.push_back(std::move(change));
  }
  // Folders follow the files, so that losing a folder also takes out the files already laid into
  // the image.
  for (const auto& [key, name] : newFolders_)
    if (varies(key)) changes.push_back(Change{key, name, {std::nullopt, ""}, true});
  return changes;
}

MemoryFileSystem::Image PowerCutDisk::With(MemoryFileSystem::Image image, const Change& change,
                                           const std::optional<std::string>& outcome) {
  if (change.folder) {
    if (!outcome)
      std::erase_if(image, [&](const auto& entry) {
        return entry.first == change.key || entry.first.starts_with(change.key + "/");
      });
    return image;
  }
  if (!outcome) {
    image.erase(change.key);
    return image;
  }
  // A file in a folder that was lost is lost with it.
  const std::string folder = change.key.substr(0, change.key.rfind('/'));
  // The folder may have been dropped from this image by an earlier change, and a file must not be
  // left without its parent.
  if (!folder.empty() && !image.count(folder)) return image;
  image[change.key] = MemoryFileSystem::Entry{change.name, false, *outcome};
  return image;
}

MemoryFileSystem::Image PowerCutDisk::CrashImage(
    const std::function<bool(const std::string&)>& varies,
    const std::function<std::size_t(std::size_t)>& pick) const {
  // Starts from the live drive, so whatever `varies` leaves out stays as it is. `pick` must return
  // less than the number it is given, as the result is used as an index.
  MemoryFileSystem::Image image = memory_.Export();
  for (const Change& change : Changes(varies, [](const std::string&) { return false; }))
    image = With(std::move(image), change, change.outcomes[pick(change.outcomes.size())]);
  return image;
}

std::vector<MemoryFileSystem::Image> PowerCutDisk::CrashImages(
    const std::function<bool(const std::string&)>& varies,
    const std::function<bool(const std::string&)>& everyByte) const {
  const MemoryFileSystem::Image now = memory_.Export();
  const std::vector<Change> changes = Changes(varies, everyByte);
  const auto with = [](MemoryFileSystem::Image image, const Change& change,
                       const std::optional<std::string>& outcome) {
    return With(std::move(image), change, outcome);
  };
  MemoryFileSystem::Image allLost = now;
  for (const Change& change : changes) allLost = with(allLost, change, change.outcomes[0]);
  // The two extremes come first, then two images for each outcome. One file with the five outcomes
  // of the "abcdef" example gives 2 + 2 * 5 = 12 images, repeats among them.
  std::vector<MemoryFileSystem::Image> images = {allLost, now};
  for (const Change& change : changes) {
    for (const auto& outcome : change.outcomes) {
      images.push_back(with(allLost, change, outcome));
      images.push_back(with(now, change, outcome));
    }
  }
  return images;
}

}  // namespace vantrel::testing
