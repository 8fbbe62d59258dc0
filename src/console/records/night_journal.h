#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {

class FileSystem;

inline constexpr const char* kJournalFolder = "C:\\Vantrel\\journal\\";

// One text file per night in the journal folder (YYYYMMDD.txt), a line per
// event, each line handed to the system as it is written.
class NightJournal {
 public:
  explicit NightJournal(FileSystem& fileSystem) : fileSystem_(fileSystem) {}

  // Appends "hh:mm:ss text" (and the lines of `more`, indented) to the
  // journal of `night`. Throws InOutError when the journal cannot be written.
  void Append(const std::string& night, const std::string& clock, const std::string& text,
              const std::vector<std::string>& more = {});
  // Removes the journals (any YYYYMMDD.* file) of nights before `oldestKept`.
  // Returns the names removed; one that cannot be removed is left for the
  // next time. Throws InOutError when the folder cannot be read.
  std::vector<std::string> RemoveBefore(const std::string& oldestKept);

  std::filesystem::path HostFolder() const;

 private:
  FileSystem& fileSystem_;
};

}  // namespace vantrel
