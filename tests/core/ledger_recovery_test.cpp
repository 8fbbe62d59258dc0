// A restart's plan, from the ledger's last steps and what the station finds:
// every combination that a stop can leave, planned for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/pipeline/ledger_recovery.h"
#include "support/metrec_log.h"

namespace vantrel {
namespace {

using Intent = RecoveryPlan::Intent;
using LastLaunch = RecoveryPlan::LastLaunch;

// Builds the summary by way of ledger text: each step is written as a line and the whole is parsed
// back, so a plan is tested on what a restart would read. All lines share one clock and one
// meteor, so only the kinds of the steps and their order tell the cases apart.
LedgerSummary SummaryOf(const std::vector<LedgerStep>& steps) {
  MeteorRecord meteor =
      ParseMeteorEntry("7", testing::SporadicEntry(7, "01:02:03").substr(0, 40), "");
  // The meteor's time 01:02:03 as six digits, set by hand; the meteor in the plan's check is
  // recognised by it below.
  meteor.timeDigits = "010203";
  std::string text;
  for (const LedgerStep step : steps) {
    // A launch carries its start twice, in station time and in UT an hour earlier. The plan's
    // checkBeganUtc must be the UT one, 20261215000210. Steps other than a launch or a check have
    // no detail.
    const std::string detail = step == LedgerStep::kLaunched
                                   ? "process 42, started 2026-12-15 01:02:10, UT 20261215000210"
                               : step == LedgerStep::kChecked ? "on the server"
                                                              : "";
    text += LedgerLineText({"01:02:10", step, meteor, detail}) + "\r\n";
  }
  return SummarizeLedgerText(text);
}

TEST(PlanRecovery, FinishesWhatTheLedgerLeftUnderWayByWhatTheStationFinds) {
  using S = LedgerStep;
  const std::vector<S> launched = {S::kIntended, S::kLaunched};
  const std::vector<S> intended = {S::kIntended};
  struct Case {
    const char* what;
    // The last expectation of the loop takes a check together with more than one step to mean that
    // a launch is recorded. A new row with a check and several steps must therefore contain
    // kLaunched, or the start expected for it is wrong.
    std::vector<S> steps;
    RecoveryFacts facts;  // known, runs, ran, checks, pending
    LastLaunch lastLaunch;
    Intent intent;
    bool check, launchUnknown;
  };
  // Rows with the same steps differ in the facts alone. With only an intent on record, a running
  // script gives kScriptRuns; otherwise, where checks are made, the server is asked even if the
  // disk says that the script ran; without checks, ran decides between kScriptRan and
  // kPublishAgain.
  const Case cases[] = {
      {"a script that still runs",
       launched,
       {false, true, false, true, false},
       LastLaunch::kWaitForIt,
       Intent::kNone,
       true,
       false},
      {"a script that ended while stopped",
       launched,
       {false, false, false, true, false},
       LastLaunch::kEndedWhileStopped,
       Intent::kNone,
       true,
       false},
      {"a launch this run knows",
       launched,
       {true, true, false, true, false},
       LastLaunch::kNone,
       Intent::kNone,
       true,
       false},
      {"a check of this run waits",
       launched,
       {false, false, false, true, true},
       LastLaunch::kEndedWhileStopped,
       Intent::kNone,
       false,
       false},
      {"an ended, checked launch",
       {S::kIntended, S::kLaunched, S::kEnded, S::kChecked},
       {false, false, false, true, false},
       LastLaunch::kNone,
       Intent::kNone,
       false,
       false},
      {"a checked launch whose end was lost",
       {S::kIntended, S::kLaunched, S::kChecked},
       {false, false, false, true, false},
       LastLaunch::kEndedWhileStopped,
       Intent::kNone,
       false,
       false},
      {"an intent whose script runs",
       intended,
       {false, true, false, true, false},
       LastLaunch::kNone,
       Intent::kScriptRuns,
       true,
       false},
      {"an intent, checked on the server",
       intended,
       {false, false, false, true, false},
       LastLaunch::kNone,
       Intent::kCheckOnServer,
       true,
       true},
      {"an intent, checked although the disk says it ran",
       intended,
       {false, false, true, true, false},
       LastLaunch::kNone,
       Intent::kCheckOnServer,
       true,
       true},
      {"an intent whose script ran, unchecked",
       intended,
       {false, false, true, false, false},
       LastLaunch::kNone,
       Intent::kScriptRan,
       false,
       false},
      {"an intent never launched",
       intended,
       {false, false, false, false, false},
       LastLaunch::kNone,
       Intent::kPublishAgain,
       false,
       false},
      {"an intent that failed",
       {S::kIntended, S::kFailed},
       {false, false, false, true, false},
       LastLaunch::kNone,
       Intent::kNone,
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RecoveryPlan plan = PlanRecovery(SummaryOf(c.steps), c.facts);
    EXPECT_EQ(plan.lastLaunch, c.lastLaunch);
    EXPECT_EQ(plan.intent, c.intent);
    EXPECT_EQ(plan.check.has_value(), c.check);
    EXPECT_EQ(plan.checkLaunchUnknown, c.launchUnknown);
    // Half of the rows expect no check, and reading an empty optional would be undefined, so the
    // meteor is compared only where the plan has one.
    if (plan.check) {
      EXPECT_EQ(plan.check->timeDigits, "010203");
    }
    // The upload's start for the check is the launch's own, in UT.
    EXPECT_EQ(plan.checkBeganUtc,
              plan.check && c.steps.size() > 1 ? "20261215000210" : std::string());
  }
}

}  // namespace
}  // namespace vantrel
