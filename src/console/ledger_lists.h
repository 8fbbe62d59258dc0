#pragma once

#include <set>
#include <string>
#include <vector>

#include "console/publication_ledger.h"

namespace vantrel {

// The window's lists as a night's publications left them.
struct LedgerLists {
  std::vector<std::string> meteors;  // ListBox2
  std::vector<std::string> uploads;  // ListBox3
};

// Each meteor published, once, in the order it was first intended, with its
// upload line; then a line for each meteor of `givenUp` (ledger keys), with
// the uploads the ledger counts for it.
LedgerLists ListsFromLedger(const std::vector<LedgerEntry>& entries, const LedgerSummary& summary,
                            const std::set<std::string>& givenUp);

}  // namespace vantrel
