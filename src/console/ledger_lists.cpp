/*
 * Rebuilds the window's two lists from a night's ledger entries and its summary.
 */
#include "console/ledger_lists.h"

#include "meteorlog/meteor_record.h"
#include "publish/upload_script.h"

namespace vantrel {

LedgerLists ListsFromLedger(const std::vector<LedgerEntry>& entries, const LedgerSummary& summary,
                            const std::set<std::string>& givenUp) {
  LedgerLists lists;
  std::set<std::string> listed;
  for (const LedgerEntry& entry : entries) {
    // A meteor published again has a second intent with the same key; the failed insert skips it.
    if (entry.step != LedgerStep::kIntended || !listed.insert(LedgerKey(entry.meteor)).second)
      continue;
    lists.meteors.push_back(MeteorLine(entry.meteor));
    lists.uploads.push_back(UploadLine(entry.meteor.timeDigits));
  }
  for (const auto& [key, misses] : summary.misses) {
    // The text after the key's first space goes into the line; a key without a space would be used
    // whole.
    if (givenUp.count(key))
      lists.uploads.push_back(GivenUpLine(key.substr(key.find(' ') + 1), misses));
  }
  return lists;
}

}  // namespace vantrel
