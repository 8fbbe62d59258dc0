/*
 * Keeps one text file per night in the journal folder, appending entries to it and removing the
 * files of nights older than a given one. Nights are eight-digit names, which both the file naming
 * and the clean-up rely on.
 */
#include "console/night_journal.h"

#include <cerrno>
#include <cstdio>

#include "platform/file_system.h"
#include "platform/io_errors.h"
#include "platform/text_file.h"

namespace vantrel {
namespace {

bool IsNightName(const std::string& stem) {
  if (stem.size() != 8) return false;
  for (char c : stem)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::filesystem::path NightJournal::HostFolder() const {
  return fileSystem_.HostPath(kJournalFolder);
}

void NightJournal::Append(const std::string& night, const std::string& clock,
                          const std::string& text, const std::vector<std::string>& more) {
  const std::filesystem::path folder = HostFolder();
  // The error is not looked at here; without the folder, it is the append below that meets the
  // problem.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::string lines = clock + " " + text + "\r\n";
  for (const std::string& line : more) lines += "         " + line + "\r\n";
  AppendToFile(fileSystem_, folder / (night + ".txt"), lines);
}

// Paths are collected first and deleted afterwards, so the folder does not change while it is
// being listed. A folder that cannot be opened yields an empty result.
std::vector<std::string> NightJournal::RemoveBefore(const std::string& oldestKept) {
  std::vector<std::filesystem::path> old;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(HostFolder(), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Cut at the first dot, so "20240131.a.txt" also counts as night 20240131.
    const std::string stem = name.substr(0, name.find('.'));
    // With eight digits on both sides, text order is date order; the night `oldestKept` itself
    // stays.
    if (IsNightName(stem) && stem < oldestKept && it->is_regular_file()) old.push_back(it->path());
  }
  std::vector<std::string> removed;
  for (const auto& path : old) {
    std::error_code removeError;
    if (std::filesystem::remove(path, removeError)) removed.push_back(path.filename().string());
  }
  return removed;
}

}  // namespace vantrel
