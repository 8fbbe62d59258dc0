#include "console/window/directory_view.h"

#include <algorithm>

#include "platform/text/ascii_case.h"

namespace vantrel {
namespace {

// A closing bracket ranks first, so that "[name]" sorts by the name inside.
int Rank(unsigned char c) {
  if (c == ']') return -1;
  if (c >= '0' && c <= '9') return 1;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80) return 2;
  return 0;
}

// Orders names as a sorted list box does: letter case ignored, punctuation
// before digits, digits before letters; a directory by the name in its brackets.
bool ListOrderLess(const std::string& a, const std::string& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (Rank(ca) != Rank(cb)) return Rank(ca) < Rank(cb);
    const auto fa = static_cast<unsigned char>(LowerAscii(a[i]));
    const auto fb = static_cast<unsigned char>(LowerAscii(b[i]));
    if (fa != fb) return fa < fb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace

void FileList::SetDirectory(const std::string& path) {
  if (EqualsIgnoreCase(path, directory_)) return;
  fileSystem_.EnterDirectory(path);
  directory_ = path;
  Read();
}

void FileList::Update() {
  fileSystem_.EnterDirectory(directory_);
  Read();
}

void FileList::Read() {
  std::vector<std::string> entries;
  for (const DirectoryEntry& entry : fileSystem_.ListDirectory(fileSystem_.CurrentDirectory())) {
    if (entry.isDirectory) {
      if (shows_ == Shows::DirectoriesAndFiles) entries.push_back("[" + entry.name + "]");
    } else {
      entries.push_back(entry.name);
    }
  }
  std::stable_sort(entries.begin(), entries.end(), ListOrderLess);
  entries_ = std::move(entries);
  if (observer_) observer_(entries_);
}

std::vector<std::string> DirectoryView::Subfolders() const {
  std::vector<std::string> subfolders;
  try {
    for (const DirectoryEntry& entry : fileSystem_.ListDirectory(directory_))
      if (entry.isDirectory && entry.name != "." && entry.name != "..")
        subfolders.push_back(entry.name);
  } catch (const std::exception&) {
    // A folder that cannot be listed is shown without subfolders.
  }
  std::stable_sort(subfolders.begin(), subfolders.end(), ListOrderLess);
  return subfolders;
}

void DirectoryView::SetDirectory(const std::string& path) {
  if (path.empty() || EqualsIgnoreCase(path, directory_)) return;
  directory_ = fileSystem_.EnterDirectory(path);
  if (observer_) observer_(directory_, Subfolders());
  fileList_.SetDirectory(directory_);
}

}  // namespace vantrel
