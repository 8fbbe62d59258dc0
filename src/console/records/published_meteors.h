#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/records/publication_ledger.h"
#include "publish/night_report.h"

namespace vantrel {

// The night's meteors as its report lists them, from the ledger's steps: each
// once, in the order first uploaded, with its uploads, its last check, the
// upload that a check found on the server, and its delays from its time in
// MetRec's log (UT) to its first upload and to that check (the ledger's
// clock is the station's: `utcOffsetMinutes` ahead of UT; without it, no
// delay is known). Snapshot links are left empty.
std::vector<NightReport::Published> PublishedMeteors(const std::vector<LedgerEntry>& entries,
                                                     std::optional<int> utcOffsetMinutes);

// The same, taking the ledger's steps one at a time, so that a long ledger
// is never held whole.
class PublishedMeteorsReader {
 public:
  explicit PublishedMeteorsReader(std::optional<int> utcOffsetMinutes)
      : utcOffsetMinutes_(utcOffsetMinutes) {}
  void Add(const LedgerEntry& entry);
  std::vector<NightReport::Published> Finish() && { return std::move(meteors_); }

 private:
  std::optional<int> utcOffsetMinutes_;
  std::vector<NightReport::Published> meteors_;
  std::map<std::string, std::size_t> rowOf_;  // by LedgerKey
  // The whole meteor of the last intent, which its launch follows.
  std::optional<MeteorRecord> intended_;
};

}  // namespace vantrel
