/*
 * Keeps a whole drive in one flat map from normalised, lower-case path to node. There is no tree:
 * a parent is looked up by its own key, and children are found by comparing key prefixes. Windows
 * paths enter through HostPath, and the other calls take the host paths it returns. File bytes sit
 * in shared strings, so an open file and its node work on the same bytes, while refusals are
 * thrown as in-out errors.
 */
#include "support/memory_file_system.h"

#include <algorithm>
#include <utility>

#include "platform/drive_c.h"
#include "platform/io_errors.h"
#include "platform/text/ascii_case.h"

namespace vantrel::testing {
namespace {

const std::filesystem::path kRoot = "/drive-c";

// A file's bytes, shared with the file system, as an open file sees them.
class MemoryFile : public OpenFile {
 public:
  // bytes_ is declared before position_, so it is already set when its size is read here.
  // Appending starts at the size the file has on opening.
  MemoryFile(std::shared_ptr<std::string> bytes, bool append)
      : bytes_(std::move(bytes)), position_(append ? bytes_->size() : 0) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    // The count is cut to what is left: 10 bytes at position 8 give 2 for a request of 4096, and
    // then 0 at the end.
    const std::size_t count = std::min(size, bytes_->size() - std::min(position_, bytes_->size()));
    std::copy_n(bytes_->data() + position_, count, buffer);
    position_ += count;
    return count;
  }
  void Write(std::string_view bytes) override {
    // Overwrites what lies under the position and grows the file for the rest: "abcdef" at
    // position 4 with "XYZ" replaces 2 bytes and becomes "abcdXYZ".
    bytes_->replace(position_, std::min(bytes.size(), bytes_->size() - position_), bytes);
    position_ += bytes.size();
  }
  void Flush() override {}
  void Sync() override {}
  void Close() override {}

 private:
  // Shared with the node, so the bytes outlive a Remove, and a file that is renamed while open
  // goes on being written under its new name.
  std::shared_ptr<std::string> bytes_;
  std::size_t position_;
};

}  // namespace

MemoryFileSystem::MemoryFileSystem() {
  // The root needs a node of its own, or NeedParent would refuse everything directly under it.
  nodes_[Key(kRoot)] = Node{"C:", true};
}

std::string MemoryFileSystem::Key(const std::filesystem::path& hostPath) {
  // "/drive-c/MetRec/../Data/" becomes "/drive-c/data": dots are resolved by text alone, and the
  // trailing slash goes so that a folder has one key however it is written.
  std::string key = LowerAscii(hostPath.lexically_normal().generic_string());
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

std::string MemoryFileSystem::WindowsPath(const std::string& key) const {
  std::string windows = "C:";
  const std::string root = Key(kRoot);
  std::string walked = root;
  // The key has lost its letter case, so each step looks up the node for the name as stored; a
  // part without a node keeps its lower-case form.
  for (const std::string& part : SplitPathComponents(key.substr(root.size()))) {
    walked += "/" + part;
    const auto node = nodes_.find(walked);
    windows += "\\" + (node == nodes_.end() ? part : node->second.name);
  }
  // The bare root needs its backslash: "C:" alone means the current directory of that drive on
  // Windows.
  return windows == "C:" ? "C:\\" : windows;
}

std::filesystem::path MemoryFileSystem::HostPath(const std::string& path) const {
  const auto components = DriveCComponents(path, current_);
  if (!components) throw MakeInOutError(kPathNotFound);
  std::filesystem::path host = kRoot;
  for (const std::string& component : *components) host /= component;
  return host;
}

MemoryFileSystem::Node* MemoryFileSystem::Find(const std::filesystem::path& hostPath) {
  const auto node = nodes_.find(Key(hostPath));
  // The pointer stays good while other nodes are added, as std::map does not move its elements,
  // but not once this node is erased.
  return node == nodes_.end() ? nullptr : &node->second;
}

void MemoryFileSystem::NeedParent(const std::filesystem::path& hostPath) {
  const Node* parent = Find(hostPath.lexically_normal().parent_path());
  if (!parent) throw MakeInOutError(kPathNotFound);
  if (!parent->folder) throw MakeInOutError(kPathNotFound);
}

std::string MemoryFileSystem::EnterDirectory(const std::string& path) {
  const auto host = HostPath(path);
  const Node* node = Find(host);
  if (!node || !node->folder) throw MakeInOutError(kPathNotFound);
  // Going through the key gives the folder's stored spelling, whatever letter case the caller
  // used.
  current_ = WindowsPath(Key(host));
  return current_;
}

std::vector<DirectoryEntry> MemoryFileSystem::ListDirectory(const std::string& canonicalPath) {
  const auto host = HostPath(canonicalPath);
  const Node* folder = Find(host);
  if (!folder || !folder->folder) throw MakeInOutError(kPathNotFound);
  std::vector<DirectoryEntry> entries;
  if (Key(host) != Key(kRoot)) {
    entries.push_back({".", true});
    entries.push_back({"..", true});
  }
  for (const std::string& name : ListNames(host)) {
    if (name.starts_with(".")) continue;  // hidden, as on the host
    entries.push_back({name, Find(host / name)->folder});
  }
  return entries;
}

std::unique_ptr<OpenFile> MemoryFileSystem::Open(const std::filesystem::path& hostPath,
                                                 FileMode mode) {
  Node* node = Find(hostPath);
  if (node && node->folder) throw MakeInOutError(kAccessDenied);
  if (mode == FileMode::kRead) {
    // A missing folder on the way is reported as path not found by NeedParent; file not found is
    // left for a missing name in an existing folder.
    if (!node) {
      NeedParent(hostPath);
      throw MakeInOutError(kFileNotFound);
    }
    return std::make_unique<MemoryFile>(node->bytes, false);
  }
  if (node && mode == FileMode::kCreatePrivate) throw MakeInOutError(80);  // the file exists
  if (!node) {
    NeedParent(hostPath);
    node = &(nodes_[Key(hostPath)] = Node{hostPath.filename().string(), false});
  }
  // Emptied in place, not replaced, so files already open on these bytes see them go too.
  if (mode != FileMode::kAppend) node->bytes->clear();
  return std::make_unique<MemoryFile>(node->bytes, mode == FileMode::kAppend);
}

PathKind MemoryFileSystem::Examine(const std::filesystem::path& hostPath) {
  const Node* node = Find(hostPath);
  if (!node) return PathKind::kMissing;
  return node->folder ? PathKind::kFolder : PathKind::kFile;
}

void MemoryFileSystem::CreateFolders(const std::filesystem::path& hostPath) {
  std::filesystem::path walked;
  for (const auto& part : hostPath.lexically_normal()) {
    walked /= part;
    // The leading "/" lies above the drive's root and has no node, so it is passed over.
    if (part.relative_path().empty()) continue;
    if (Node* node = Find(walked)) {
      if (!node->folder) throw MakeInOutError(kPathNotFound);
      continue;
    }
    nodes_[Key(walked)] = Node{part.string(), true};
  }
}

std::vector<std::string> MemoryFileSystem::ListNames(const std::filesystem::path& hostFolder) {
  const Node* folder = Find(hostFolder);
  if (!folder || !folder->folder) throw MakeInOutError(kPathNotFound);
  const std::string prefix = Key(hostFolder) + "/";
  std::vector<std::string> names;
  for (const auto& [key, node] : nodes_) {
    // The slash in the prefix keeps "metrec2" out of "metrec", and a further slash marks something
    // deeper than a direct child. Names come in the order of their lower-case keys.
    if (key.starts_with(prefix) && key.find('/', prefix.size()) == std::string::npos)
      names.push_back(node.name);
  }
  return names;
}

void MemoryFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  const auto node = nodes_.find(Key(from));
  // Folders are refused: what they hold is keyed by full path and would stay behind under the old
  // name.
  if (node == nodes_.end() || node->second.folder) throw MakeInOutError(kFileNotFound);
  NeedParent(to);
  if (const Node* target = Find(to); target && target->folder) throw MakeInOutError(kAccessDenied);
  Node moved = std::move(node->second);
  // Erased before the new entry is made: for a change of letter case alone both keys are equal,
  // and erasing afterwards would lose the file. The checks come earlier, so a refused rename
  // changes nothing.
  nodes_.erase(node);
  moved.name = to.filename().string();
  nodes_[Key(to)] = std::move(moved);
}

void MemoryFileSystem::Remove(const std::filesystem::path& hostPath) {
  const auto node = nodes_.find(Key(hostPath));
  // Removing what is not there is no error, but a folder that still holds something is refused.
  if (node == nodes_.end()) return;
  if (node->second.folder) {
    if (!ListNames(hostPath).empty()) throw MakeInOutError(kAccessDenied);
  }
  nodes_.erase(node);
}

void MemoryFileSystem::SyncFolder(const std::filesystem::path& hostFolder) {
  const Node* folder = Find(hostFolder);
  if (!folder || !folder->folder) throw MakeInOutError(kPathNotFound);
}

void MemoryFileSystem::RemoveAll(const std::filesystem::path& hostPath) {
  const std::string key = Key(hostPath);
  std::erase_if(nodes_, [&](const auto& entry) {
    // The added slash spares neighbours whose names merely begin alike.
    return entry.first == key || entry.first.starts_with(key + "/");
  });
}

MemoryFileSystem::Image MemoryFileSystem::Export() const {
  Image image;
  // The bytes are copied, so later writes to the drive leave the image as it was.
  for (const auto& [key, node] : nodes_) image[key] = Entry{node.name, node.folder, *node.bytes};
  return image;
}

// Counts each key twice, and a file's bytes by capacity rather than length, so room set aside
// beyond the contents is included.
std::size_t MemoryFileSystem::BytesHeld() const {
  std::size_t bytes = 0;
  for (const auto& [key, node] : nodes_)
    bytes += 2 * key.size() + (node.bytes ? node.bytes->capacity() : 0);
  return bytes;
}

std::optional<std::string> MemoryFileSystem::FileBytes(const std::string& key) const {
  const auto node = nodes_.find(key);
  if (node == nodes_.end() || node->second.folder) return std::nullopt;
  return *node->second.bytes;
}

void MemoryFileSystem::Import(const Image& image) {
  // Replaces the whole drive but not current_. Files opened before keep their old strings, so
  // their writes no longer reach the drive.
  nodes_.clear();
  for (const auto& [key, entry] : image)
    nodes_[key] = Node{entry.name, entry.folder, std::make_shared<std::string>(entry.bytes)};
}

}  // namespace vantrel::testing
