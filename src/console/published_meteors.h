#pragma once

#include <optional>
#include <vector>

#include "console/publication_ledger.h"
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

}  // namespace vantrel
