/*
 * Lets tests lay out and read back files by paths relative to the drive's root. Host turns such a
 * path into a host path, and files_ does the rest and holds all the state. The station and log
 * layouts come from shared helpers, which are handed this drive's own methods as callbacks and so
 * write the same way as a direct call.
 */
#include "support/memory_drive.h"

#include "platform/text_file.h"
#include "support/metrec_log.h"
#include "support/station_layout.h"

namespace vantrel::testing {

std::filesystem::path MemoryDrive::Host(const std::string& relative) const {
  return files_.HostPath("C:\\" + relative);
}

void MemoryDrive::Write(const std::string& relative, const std::string& bytes) {
  const auto path = Host(relative);
  // Open refuses a file whose parent folder is missing, so the folders are made first.
  files_.CreateFolders(path.parent_path());
  const auto file = files_.Open(path, FileMode::kWrite);
  file->Write(bytes);
  file->Close();
}

void MemoryDrive::MakeDir(const std::string& relative) {
  files_.CreateFolders(Host(relative));
}

std::string MemoryDrive::Read(const std::string& relative) {
  // No value comes back as "", the same as an empty file; Exists tells a missing file from an
  // empty one.
  return ReadFileBytes(files_, Host(relative), kNightFileLimit).value_or("");
}

bool MemoryDrive::Exists(const std::string& relative) {
  return files_.Examine(Host(relative)) != PathKind::kMissing;
}

void MemoryDrive::Remove(const std::string& relative) {
  files_.Remove(Host(relative));
}

void MemoryDrive::RemoveAll(const std::string& relative) {
  files_.RemoveAll(Host(relative));
}

void MemoryDrive::LayOutStation(const std::string& stationName, const std::string& nightDirectory,
                                const std::string& ftpHost) {
  LayOutStationOn([this](const std::string& folder) { MakeDir(folder); },
                  [this](const std::string& file, const std::string& bytes) { Write(file, bytes); },
                  stationName, nightDirectory, ftpHost);
}

void MemoryDrive::WriteMetRecLog(const std::string& log, const std::string& night) {
  WriteMetRecLogOn([&](const std::string& relative) { return Exists(relative); },
                   [&](const std::string& relative, const std::string& bytes) {
                     Write(relative, bytes);
                   },
                   log, night);
}

}  // namespace vantrel::testing
