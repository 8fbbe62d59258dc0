/*
 * Writes publication steps to the night's ledger and holds in memory those that a failed write
 * left out. Record and WriteUnwritten both empty that queue from its oldest step, and a success
 * clears the told-once mark, so that a later failure is told again.
 */
#include "console/pipeline/ledger_recorder.h"

#include "platform/local_time.h"
#include "platform/station_error.h"

namespace vantrel {

LedgerRecorder::LedgerRecorder(StationClock& clock, FileSystem& fileSystem, bool kept,
                               StationActions& actions)
    : clock_(clock), kept_(kept), actions_(actions), ledger_(fileSystem) {}

void LedgerRecorder::Record(const std::string& night, LedgerStep step, const MeteorRecord& meteor,
                            const std::string& detail) {
  if (!Kept()) return;
  // The time is taken once, here: a step written late still carries the moment it was recorded.
  const LedgerEntry entry{ClockText(clock_.Now()), step, meteor, detail};
  try {
    // What could not be written before goes first: the ledger keeps the
    // steps in the order they were taken.
    std::size_t cut = AppendUnwritten();
    cut += ledger_.Append(night, entry);
    told_.Forget("ledger");
    if (cut > 0)
      actions_.Note("the ledger " + LedgerPath(night) + " ended in a line cut short (" +
                    std::to_string(cut) +
                    " bytes, written when the station stopped); it was cut back to its last "
                    "whole line");
  } catch (const std::exception& error) {
    const std::string text =
        "the ledger " + LedgerPath(night) + " cannot be written: " + error.what();
    // An intent is neither queued nor told here; the caller gets the failure, even when an older
    // held step caused it.
    if (step == LedgerStep::kIntended) throw StationError(text);
    // With 1000 steps held, a further one is dropped and the older ones stay.
    if (unwritten_.size() < kUnwrittenLimit) unwritten_.push_back({night, entry});
    if (told_.First("ledger")) actions_.Note(text);
  }
}

std::size_t LedgerRecorder::AppendUnwritten() {
  std::size_t cut = 0;
  while (!unwritten_.empty()) {
    cut += ledger_.Append(unwritten_.front().night, unwritten_.front().entry);
    // Removed only after its append returned: a throw leaves the step at the front for the next
    // try.
    unwritten_.pop_front();
  }
  return cut;
}

void LedgerRecorder::WriteUnwritten() {
  try {
    AppendUnwritten();
    told_.Forget("ledger");
  } catch (const std::exception&) {
    // Still held: tried again at the next step or tick, told once already.
  }
}

std::optional<std::string> LedgerRecorder::ReadText(const std::string& night) {
  return ledger_.ReadText(night);
}

}  // namespace vantrel
