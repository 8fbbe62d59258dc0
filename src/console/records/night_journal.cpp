/*
 * Appends timed lines to one text file per night and deletes the files of nights that are too old.
 * Both work in the same host folder, which Append creates when needed and RemoveBefore merely
 * looks for. A night is known by its eight-digit name, so age is decided from file names, not from
 * file times.
 */
#include "console/records/night_journal.h"

#include <cerrno>
#include <cstdio>

#include "platform/file_system.h"
#include "platform/io_errors.h"
#include "platform/text/shown_text.h"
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
  fileSystem_.CreateFolders(folder);
  // What came from outside (a server's reply, what a script printed) never
  // breaks a line of the journal.
  std::string lines = clock + " " + ShownText(text, 4000) + "\r\n";
  for (const std::string& line : more) lines += "         " + ShownText(line) + "\r\n";
  AppendToFile(fileSystem_, folder / (night + ".txt"), lines);
}

std::vector<std::string> NightJournal::RemoveBefore(const std::string& oldestKept) {
  const std::filesystem::path folder = HostFolder();
  if (fileSystem_.Examine(folder) != PathKind::kFolder) return {};
  std::vector<std::string> removed;
  for (const std::string& name : fileSystem_.ListNames(folder)) {
    // The stem ends at the first dot, so 20240105.checks.txt and 20240105.ledger both go with
    // their night.
    const std::string stem = name.substr(0, name.find('.'));
    // Eight digits in year, month, day order compare as text just as the dates do: "20240131"
    // comes before "20240201".
    if (!IsNightName(stem) || stem >= oldestKept) continue;
    if (fileSystem_.Examine(folder / name) != PathKind::kFile) continue;
    try {
      fileSystem_.Remove(folder / name);
      removed.push_back(name);
    } catch (const InOutError&) {
      // Kept for the next night's turn.
    }
  }
  return removed;
}

}  // namespace vantrel
