// The night's ledger as a restart reads it: any bytes give whole records that
// read back as written, and a summary whose facts agree with each other: a
// meteor owed once at most, whole (its intent's), a launch recorded only for
// a meteor sent, a meteor given up owed no more; the same summary when the
// text is read in one pass; and a restart's plan that agrees with the summary
// whatever the station finds.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "console/pipeline/ledger_recovery.h"
#include "console/records/ledger_summary.h"
#include "console/records/meteor_record_line.h"
#include "console/records/publication_ledger.h"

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
  for (const auto& [key, misses] : summary.misses.Misses())
    if (misses <= 0) std::abort();
  if (summary.lastLaunch && !summary.sent.count(vantrel::LedgerKey(summary.lastLaunch->meteor)))
    std::abort();
  // A meteor given up (its snapshot never came) is owed nothing more.
  for (const std::string& key : summary.misses.GivenUp())
    if (owed.count(key)) std::abort();
  for (const std::string& key : summary.sentSinceTyped)
    if (!summary.sent.count(key)) std::abort();
  // Read in one pass, the text tells the same.
  const vantrel::LedgerSummary once = vantrel::SummarizeLedgerText(text);
  if (once.owed != summary.owed || once.sent != summary.sent ||
      once.sentSinceTyped != summary.sentSinceTyped || once.lastNumber != summary.lastNumber ||
      once.misses.GivenUp() != summary.misses.GivenUp() || once.onServer != summary.onServer ||
      once.meteorLines != summary.meteorLines || once.uploadLines != summary.uploadLines ||
      once.damagedLines != contents.damagedLines || once.unfinished != summary.unfinished)
    std::abort();
  // The restart's plan, whatever the station finds: an intent is finished
  // exactly when one was left under way, a check only with checks on and
  // none pending, of a meteor whose script ran or may have.
  using Intent = vantrel::RecoveryPlan::Intent;
  for (int bits = 0; bits < 32; ++bits) {
    vantrel::RecoveryFacts facts;
    facts.lastLaunchKnown = bits & 1;
    facts.scriptRuns = bits & 2;
    facts.scriptRanForIntent = bits & 4;
    facts.checks = bits & 8;
    facts.checkPending = bits & 16;
    const vantrel::RecoveryPlan plan = vantrel::PlanRecovery(once, facts);
    if ((plan.intent != Intent::kNone) != once.unfinished.has_value()) std::abort();
    if (plan.lastLaunch != vantrel::RecoveryPlan::LastLaunch::kNone &&
        (!once.lastLaunch || facts.lastLaunchKnown))
      std::abort();
    if (plan.check && (!facts.checks || facts.checkPending || plan.intent == Intent::kPublishAgain))
      std::abort();
    if (plan.checkLaunchUnknown != (plan.check && plan.intent == Intent::kCheckOnServer))
      std::abort();
  }
  return 0;
}
