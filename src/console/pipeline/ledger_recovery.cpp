#include "console/pipeline/ledger_recovery.h"

namespace vantrel {

RecoveryPlan PlanRecovery(const LedgerSummary& summary, const RecoveryFacts& facts) {
  using LastLaunch = RecoveryPlan::LastLaunch;
  using Intent = RecoveryPlan::Intent;
  RecoveryPlan plan;
  if (summary.lastLaunch && !facts.lastLaunchKnown)
    plan.lastLaunch = facts.scriptRuns ? LastLaunch::kWaitForIt : LastLaunch::kEndedWhileStopped;
  // The station stopped between the intent and the record of the launch: the
  // script may still run, may have run, or may never have started. With the
  // check, one that does not run is checked: a power cut may have lost the
  // script's bytes or its removal of the snippet, so the disk cannot tell
  // whether it ran, and the server can.
  if (summary.unfinished) {
    plan.intent = facts.scriptRuns           ? Intent::kScriptRuns
                  : facts.checks             ? Intent::kCheckOnServer
                  : facts.scriptRanForIntent ? Intent::kScriptRan
                                             : Intent::kPublishAgain;
  }
  std::optional<MeteorRecord> unchecked = summary.unchecked;
  if (plan.intent != Intent::kNone)
    unchecked = plan.intent == Intent::kPublishAgain ? std::nullopt : summary.unfinished;
  if (!unchecked || !facts.checks || facts.checkPending) return plan;
  plan.check = unchecked;
  plan.checkLaunchUnknown = plan.intent == Intent::kCheckOnServer;
  if (summary.lastLaunch && LedgerKey(summary.lastLaunch->meteor) == LedgerKey(*unchecked))
    plan.checkBeganUtc = ParseLaunchDetail(summary.lastLaunch->detail).startedUtc;
  return plan;
}

}  // namespace vantrel
