#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "publish/night_report.h"

namespace vantrel {

class FileSystem;

// What a night's report is made from, beside the files of the journal folder.
struct NightReportSources {
  std::string night;  // YYYYMMDD
  std::string station;
  std::string nightSpan;
  std::string version;
  std::string writtenAt;
  std::string nightDirectory;  // where the snapshots are, ending in a backslash
  // Known to a running station; read from the log copy and the state file otherwise.
  std::optional<std::size_t> waiting;
  std::optional<std::size_t> failedWaiting;
  // The log copy is this night's (tonight's): its "Start of ..." lines say
  // when MetRec observed.
  bool logCopyOfTheNight = false;
  // How far the station's clock is ahead of UT, when known.
  std::optional<int> utcOffsetMinutes;
};

// The night's records of the meteors published, one line each.
std::string RecordsPath(const std::string& night);

// The night's records of the upload checks: "number<TAB>time digits<TAB>outcome".
std::string CheckRecordsPath(const std::string& night);
std::string CheckRecordLine(const std::string& number, const std::string& timeDigits,
                            const std::string& outcome);

// The report's path for a night, as the station names it.
std::string NightReportPath(const std::string& night);

// Builds the night's report from its records (the meteors published), its
// journal (failures and notes) and, where `sources` leaves them open, the log
// copy and the state file.
NightReport GatherNightReport(FileSystem& fileSystem, const NightReportSources& sources);

// Writes the report page atomically; returns its host path. Throws InOutError.
std::filesystem::path WriteNightReport(FileSystem& fileSystem, const std::string& night,
                                       const NightReport& report);

}  // namespace vantrel
