#pragma once

#include <optional>
#include <string>

#include "console/records/ledger_summary.h"
#include "meteorlog/meteor_record.h"

namespace vantrel {

// What the process table and the disk show of the publication that a
// night's ledger left under way, as the station finds them when it goes on
// from the ledger.
struct RecoveryFacts {
  // This run knows the ledger's last launch already: it started the script
  // itself, or went on from it before. What it knows is never recovered again.
  bool lastLaunchKnown = false;
  // A process runs the upload script: the one that the ledger's last launch
  // names, or one that a stopped station left after its last intent.
  bool scriptRuns = false;
  // The upload script on disk is the last intent's meteor's, and it has
  // emptied the upload folder of its snippet.
  bool scriptRanForIntent = false;
  // Uploads are checked on the server (Verify, and an FTP client).
  bool checks = false;
  // A check of this run waits already.
  bool checkPending = false;
};

// What to do with it.
struct RecoveryPlan {
  enum class LastLaunch {
    kNone,               // none is under way, or this run knows it
    kWaitForIt,          // it still runs: the next publication waits for it
    kEndedWhileStopped,  // it ended while the station was stopped: its meteor counts as sent
  };
  enum class Intent {
    kNone,           // every intent has its launch or its failure recorded
    kScriptRuns,     // its script still runs: launched
    kCheckOnServer,  // whether it ran, the check tells (launched, not known to have started)
    kScriptRan,      // its script ran and emptied the upload folder: launched
    kPublishAgain,   // its script never started: failed, and published again
  };
  LastLaunch lastLaunch = LastLaunch::kNone;
  Intent intent = Intent::kNone;
  // The meteor whose upload is to be checked once its script has ended, when
  // no check of it was recorded; when its script started, in UT, when known;
  // and whether a miss is on the restart's account rather than the meteor's.
  std::optional<MeteorRecord> check;
  std::string checkBeganUtc;
  bool checkLaunchUnknown = false;
};

// A restart's plan: a plain function of the ledger's summary and of what the
// station found, so that every crash state can be planned for in a test.
RecoveryPlan PlanRecovery(const LedgerSummary& summary, const RecoveryFacts& facts);

}  // namespace vantrel
