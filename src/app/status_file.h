#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "app/options.h"
#include "console/station_health.h"
#include "platform/file_opener.h"

namespace vantrel {

// The running station's status file, C:\Vantrel\Vantrel.status.json.
inline constexpr const char* kStatusFile = "C:\\Vantrel\\Vantrel.status.json";

// The status as the file holds it (JSON, its fields named in docs/operator-manual.md).
std::string StatusJson(const StationHealth& health);
// Nothing when `text` is not a status file.
std::optional<StationHealth> ParseStatusJson(const std::string& text);

// Keeps the status file: rewritten whole (never half-written under its name)
// when the status has changed, and once a minute at least, so that its
// clock shows the station alive. A file that cannot be written is skipped
// (the status never holds the station up), its failure and its end told once.
class StatusFileWriter {
 public:
  StatusFileWriter(FileOpener& files, std::filesystem::path hostPath)
      : files_(files), hostPath_(std::move(hostPath)) {}

  enum class Change { kNone, kNoLongerWritten, kWrittenAgain };
  // What changed of the file's being written: told by the caller, once.
  Change Write(const StationHealth& health);
  // Why the file cannot be written, while it cannot.
  const std::string& Failure() const { return failure_; }

 private:
  FileOpener& files_;
  std::filesystem::path hostPath_;
  std::string lastContent_;  // without the clocks
  std::chrono::steady_clock::time_point lastWrite_{};
  std::string failure_;
};

// The note and the status line for a status file that cannot be written
// (`failure` its reason), or is written again (`failure` empty).
std::string StatusFileNote(const std::string& path, const std::string& failure);
std::string StatusFileStatus(const std::string& failure);

// vantrel --status [--json]: whether a station runs on the drive (its lock)
// and what its status file says. Returns 0 when it runs and nothing holds
// publishing, 1 when it runs with a fault, 2 when no station runs.
int ShowStationStatus(const Options& options);

// "drive C:", and the folder that stands for it where one does: the
// system's own drive C: needs no more words.
std::string DriveWords(const std::string& folder);

}  // namespace vantrel
