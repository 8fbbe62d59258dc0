#pragma once

#include <string>

#include "console/pipeline/ledger_recorder.h"
#include "console/pipeline/ledger_recovery.h"
#include "console/pipeline/log_cursor.h"
#include "console/pipeline/publisher_window.h"
#include "console/pipeline/publishing_status.h"
#include "console/pipeline/upload_check_tracker.h"
#include "console/pipeline/upload_script_run.h"
#include "console/records/ledger_summary.h"
#include "console/records/night_progress.h"
#include "console/station_actions.h"
#include "platform/clock.h"
#include "platform/launcher.h"

namespace vantrel {

// Goes on from what tonight's ledger holds: a meteor it counts as sent is
// never published again, one it owes a publication is published again, a
// publication that a stopped station left under way is finished by the plan
// made from the ledger and from what the station finds, and with Resume,
// Edit13 is as the night left it.
class LedgerResume {
 public:
  // The publisher's parts that a restart sets; all live as long as this.
  struct Parts {
    LedgerRecorder& recorder;
    UploadScriptRun& script;
    UploadCheckTracker& checks;
    LogCursor& cursor;
    NightProgress& progress;
    PublishingFacts& facts;
  };
  // `resume`: Edit13 goes on from the ledger after a restart (Resume=1).
  LedgerResume(StationClock& clock, Launcher& launcher, bool resume, StationActions& actions,
               PublisherWindow& window, Parts parts);

  // Why tonight's ledger cannot be read (nothing is published until it can
  // be), or nothing.
  std::string GoOn(const std::string& night);
  // At start, before the night is looked for: the window's lists and Edit13
  // as the night's ledger left them, shown and nothing more; GoOn takes the
  // night up at the first check tick.
  void ShowAsLeft(const std::string& night);

 private:
  void Owe(const std::string& night, const LedgerSummary& summary);
  void Resume(const std::string& night, const LedgerSummary& summary);
  void Recover(const std::string& night, const LedgerSummary& summary);
  void FinishIntent(const std::string& night, const MeteorRecord& meteor,
                    RecoveryPlan::Intent intent, LaunchId running);

  StationClock& clock_;
  Launcher& launcher_;
  const bool resume_;
  StationActions& actions_;
  PublisherWindow& window_;
  Parts parts_;
};

}  // namespace vantrel
