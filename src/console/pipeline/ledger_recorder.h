#pragma once

#include <deque>
#include <optional>
#include <string>

#include "console/records/publication_ledger.h"
#include "console/station_actions.h"
#include "console/told_once.h"
#include "meteorlog/meteor_record.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace vantrel {

// Keeps each step of the night's publications in its ledger before the step
// is taken, when the station keeps one.
class LedgerRecorder {
 public:
  // All given live as long as the recorder. `kept`: the station keeps a ledger.
  LedgerRecorder(StationClock& clock, FileSystem& fileSystem, bool kept, StationActions& actions);

  bool Kept() const { return kept_; }
  // An intent that cannot be kept throws, so that nothing is published
  // unrecorded; any other step that cannot be kept is told once and kept
  // later, before the next step, in its order.
  void Record(const std::string& night, LedgerStep step, const MeteorRecord& meteor,
              const std::string& detail = {});
  // Writes the steps that could not be written before, when the ledger can
  // be written now (at each upload tick: the last step of a night too).
  void WriteUnwritten();
  // The night's ledger; nothing when there is none. Throws InOutError when
  // it cannot be read.
  std::optional<std::string> ReadText(const std::string& night);

 private:
  StationClock& clock_;
  const bool kept_;
  StationActions& actions_;
  PublicationLedger ledger_;
  ToldOnce told_;
  struct Unwritten {
    std::string night;
    LedgerEntry entry;
  };
  // Appends the steps not written yet, oldest first; the bytes of a line cut
  // short that were cut off the file before them. Throws as Append does.
  std::size_t AppendUnwritten();
  std::deque<Unwritten> unwritten_;  // steps taken whose lines could not be written yet
  static constexpr std::size_t kUnwrittenLimit = 1000;
};

}  // namespace vantrel
