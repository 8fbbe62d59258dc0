// The night's ledger as a restart reads it: any bytes give whole records that
// read back as written, and a summary whose facts agree with each other: a
// meteor owed once at most, whole (its intent's), a launch recorded only for
// a meteor sent, a meteor given up only after its last try and owed no
// more; and the same summary when the text is read in one pass.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "console/ledger_summary.h"
#include "console/meteor_record_line.h"
#include "console/publication_ledger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vantrel::LedgerContents contents = vantrel::ParseLedger(text);
  // A record written again reads again as the same step of the same meteor
  // (its detail is shown text, cut where it is long).
  for (const vantrel::LedgerEntry& entry : contents.entries) {
    const auto again = vantrel::ParseLedgerLine(vantrel::LedgerLineText(entry));
    if (!again || again->clock != entry.clock || again->step != entry.step ||
        vantrel::LedgerKey(again->meteor) != vantrel::LedgerKey(entry.meteor))
      std::abort();
  }
  const vantrel::LedgerSummary summary = vantrel::SummarizeLedger(contents.entries);
  std::set<std::string> owed;
  for (const auto& meteor : summary.owed) {
    if (!owed.insert(vantrel::LedgerKey(meteor.meteor)).second) std::abort();
    if (!vantrel::IsPublishableRecord(meteor.meteor)) std::abort();
  }
  for (const auto& [key, misses] : summary.misses)
    if (misses <= 0) std::abort();
  if (summary.lastLaunch && !summary.sent.count(vantrel::LedgerKey(summary.lastLaunch->meteor)))
    std::abort();
  for (const std::string& key : summary.givenUp)
    if (owed.count(key) || summary.misses.at(key) < 3) std::abort();
  for (const std::string& key : summary.sentSinceTyped)
    if (!summary.sent.count(key)) std::abort();
  // Read in one pass, the text tells the same.
  const vantrel::LedgerSummary once = vantrel::SummarizeLedgerText(text);
  if (once.owed != summary.owed || once.sent != summary.sent ||
      once.sentSinceTyped != summary.sentSinceTyped || once.lastNumber != summary.lastNumber ||
      once.givenUp != summary.givenUp || once.onServer != summary.onServer ||
      once.meteorLines != summary.meteorLines || once.uploadLines != summary.uploadLines ||
      once.damagedLines != contents.damagedLines || once.unfinished != summary.unfinished)
    std::abort();
  return 0;
}
