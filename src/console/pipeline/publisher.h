#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "console/pipeline/ledger_recorder.h"
#include "console/pipeline/ledger_resume.h"
#include "console/pipeline/log_cursor.h"
#include "console/pipeline/publisher_window.h"
#include "console/pipeline/publishing_status.h"
#include "console/pipeline/upload_check_tracker.h"
#include "console/pipeline/upload_script_run.h"
#include "console/records/night_persistence.h"
#include "console/records/night_progress.h"
#include "console/station_actions.h"
#include "console/station_health.h"
#include "console/station_services.h"
#include "console/told_once.h"
#include "meteorlog/meteor_record.h"

namespace vantrel {

// The upload pipeline of a night: finds the first meteor of the log copy not
// yet published and publishes it (web snippet, upload script, launch), keeps
// the meteors whose publication failed to publish them again, and waits for
// a running upload script and its upload check before the next. It owns its
// state; it shows what it does through its window, and keeps each step of
// the night in its ledger before the step is taken.
class Publisher {
 public:
  // All given live as long as the publisher.
  Publisher(const StationServices& services, const StationSettings& settings,
            StationActions& actions, PublisherWindow& window, NightPersistence& persistence);
  ~Publisher();
  Publisher(const Publisher&) = delete;
  Publisher& operator=(const Publisher&) = delete;

  // The publishing part of an upload tick, after the log copy (`copyWhole`
  // when its script has ended). True when an upload script was started.
  bool RunTick(bool copyWhole = true);
  // A new night: nothing published, nothing waiting.
  void NewNight();
  // Goes on from what tonight's ledger holds: a meteor it counts as sent is
  // never published again, one it owes a publication is published again, a
  // publication that a stopped station left under way is finished, and with
  // Resume, Edit13 is as the night left it. A ledger that cannot be read
  // holds publishing, and is read again at each upload tick.
  void GoOnFromLedger(const std::string& night);
  // At start: the window as the night's ledger left it (see LedgerResume).
  void ShowAsLeft(const std::string& night) { resume_.ShowAsLeft(night); }
  // Rewrites tonight's report, when the report is kept.
  void UpdateNightReport();
  // Tonight's report as it stands alone on the web site.
  std::function<std::string()> SiteReportPage();
  // The operator typed the last meteor published into Edit13.
  void LastTyped(const std::string& number);

  bool UploadRunning() const;
  // A reason that nothing is published which the window has told already:
  // it holds publishing from now, until a tick finds it gone.
  void AlreadyTold(const std::string& blocker);
  // Whether the last meteor's upload is still to be checked on the server:
  // the next publication waits for the check.
  bool CheckPending() const { return checks_.Pending(); }
  // An upload check under way on its thread, until its end has been posted.
  bool CheckRunning() const { return checks_.Running(); }

  // The pace of the upload ticks.
  bool MeteorsWait() const { return facts_.Backlog() > 0 || progress_.retries.Size() > 0; }
  bool PublicationUnderWay() { return UploadRunning() || CheckPending(); }
  bool LastCheckFailed() const { return lastCheckFailed_; }
  bool CheckWaitsForScript() const { return checks_.WaitsForScript(); }
  void StartCheckIfScriptEnded();
  // Makes again the check that could not see the server, once its script has ended.
  void CheckAgainIfUnseen();
  // Meteors of the log copy numbered above Edit13 after the last tick.
  std::size_t Backlog() const { return facts_.Backlog(); }
  // What is left of the night's publishing ("3 meteors wait", "the last
  // upload is under way"); nothing once all is done.
  std::optional<std::string> Unfinished();
  // Whether the night's ledger holds a publication.
  bool PublishedIn(const std::string& night);
  // What tonight's publishing tells a look from outside.
  void FillHealth(StationHealth& health) const;
  std::size_t WaitingAgain() const { return progress_.retries.Size(); }

 private:
  bool UploadWaits();
  bool PublishingHeld();
  bool SnapshotMissing(const MeteorRecord& meteor, int looksBefore);
  static constexpr int kSnapshotTries = 5;
  static constexpr std::int64_t kSnapshotWaitMs = 60000;
  void PublishNew(const MeteorRecord& meteor);
  // False when the meteor only looked for its snapshot again.
  bool PublishAgain();
  bool Publish(const MeteorRecord& meteor, bool listUpload);
  void Launched(const MeteorRecord& meteor, bool keepOutput);
  void KeepToPublishAgain(const MeteorRecord& meteor, const std::string& reason, int failures,
                          bool tell = true, std::int64_t waitMs = 0);
  // While the uploads fail for every meteor, one upload in this time tries again.
  static constexpr std::int64_t kUploadsFailWaitMs = std::int64_t{2} * 60000;
  void KeepCheck(const CheckedUpload& checked);
  void CheckTaken(const CheckedUpload& checked);
  void TakeMiss(const MeteorRecord& meteor, const UploadCheckOutcome& outcome, bool launchUnknown);

  const StationServices& services_;
  const StationSettings& settings_;
  StationActions& actions_;
  PublisherWindow& window_;
  NightPersistence& persistence_;
  LedgerRecorder recorder_;
  UploadScriptRun script_;
  // Why tonight's ledger cannot be read: nothing is published until it is.
  std::string ledgerFault_;
  NightProgress progress_;
  LogCursor cursor_;
  // The upload check's view of the station, and the check.
  class CheckMediator;
  std::unique_ptr<CheckMediator> checkMediator_;
  UploadCheckTracker checks_;
  LedgerResume resume_;
  bool lastCheckFailed_ = false;
  bool scanned_ = false;  // the log copy was read since the ledger was gone on from
  PublishingFacts facts_;
  ToldOnce told_;
  ToldOnce blockTold_;  // each reason that nothing is published, while it holds
  std::string heldBy_;  // what held publishing at the last tick, when anything did
};

}  // namespace vantrel
