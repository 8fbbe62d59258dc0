#pragma once

#include <string>

#include "support/memory_file_system.h"

namespace vantrel::testing {

// Drive C: in memory, laid out and read back by the tests: paths relative to
// the drive's root, with forward slashes.
class MemoryDrive {
 public:
  MemoryFileSystem& files() { return files_; }

  // Folders on the way are created.
  void Write(const std::string& relative, const std::string& bytes);
  void MakeDir(const std::string& relative);
  std::string Read(const std::string& relative);
  bool Exists(const std::string& relative);
  void Remove(const std::string& relative);
  void RemoveAll(const std::string& relative);
  // MetRec's log copy, and a snapshot in the night's folder for each of its
  // entries that has none yet, as MetRec stores one with each meteor.
  void WriteMetRecLog(const std::string& log, const std::string& night = "20261214");
  // A ready station, as TempDrive lays it out.
  void LayOutStation(const std::string& stationName = "HUBU1",
                     const std::string& nightDirectory = "20261214",
                     const std::string& ftpHost = "ftp.station.net");

 private:
  std::filesystem::path Host(const std::string& relative) const;

  MemoryFileSystem files_;
};

}  // namespace vantrel::testing
