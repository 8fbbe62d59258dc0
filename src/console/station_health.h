#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vantrel {

// What the running station tells of itself to a look from outside (a status
// command, a monitoring system): plain values, times as the station's clock
// writes them ("YYYY-MM-DD hh:mm:ss"), empty where nothing is known yet.
struct StationHealth {
  std::string version, station, drive;
  std::string started;              // when the station started
  std::string state = "running";    // "running" or "closing"
  std::string stationTime;          // the station's clock now
  std::string utcNow;               // "YYYY-MM-DDThh:mm:ssZ", when the clock's offset is known
  std::string night, nightSpan;     // "20261214", "2026-12-14/15"
  std::size_t published = 0;        // meteors published tonight
  std::size_t onServer = 0;         // of those, found on the server by the last check
  std::size_t notChecked = 0;       // of those, whose upload no check has looked at yet
  std::size_t notOnServer = 0;      // of those, found missing by their last check: sent again
  std::size_t givenUp = 0;          // of those, not on the server after their last try
  std::size_t waiting = 0;          // meteors of the log not yet published, and retries
  std::string oldestWaiting;        // MetRec's time of the oldest of them
  std::string oldestWaitingMeteor;  // and its number
  // From a meteor's time in MetRec's log to its upload script's start, over
  // the meteors published tonight (delayMeteors of them; none: 0).
  std::size_t delayMeteors = 0;
  std::size_t delayMedianSeconds = 0, delayWorstSeconds = 0;
  std::string lastLogCopyAt;
  bool lastLogCopyEnded = true;  // whether the last log copy's script has ended
  std::string lastUploadMeteor, lastUploadAt;
  std::string lastCheckMeteor, lastCheckOutcome, lastCheckAt;
  std::string lastFailure, lastFailureAt;
  std::string publishingHeld;              // what holds publishing now; empty when nothing does
  std::optional<std::uint64_t> freeBytes;  // free space on drive C:
};

}  // namespace vantrel
