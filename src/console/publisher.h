#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "console/night_state.h"
#include "console/publication_retries.h"
#include "console/told_once.h"
#include "console/upload_check.h"
#include "meteorlog/meteor_record.h"
#include "platform/launcher.h"
#include "platform/local_time.h"

namespace vantrel {

class TForm1;
struct MeteorFirstLine;
struct MeteorSecondLine;

// The upload pipeline of a night: finds the first meteor of the log copy not
// yet published and publishes it (web snippet, upload script, launch), keeps
// the meteors whose publication failed to publish them again, and waits for
// a running upload script before the next. It owns its state; it shows what
// it does in the form's controls and status line.
class Publisher {
 public:
  explicit Publisher(TForm1& form);

  // The publishing part of an upload tick, after the log copy. True when an
  // upload script was started.
  bool RunTick();
  // A new night: nothing published, nothing waiting.
  void NewNight();
  // Goes on from the progress kept by an earlier run of tonight.
  void Resume(const NightState& progress);
  // The night's progress as a restarted station needs it.
  NightState Progress() const;
  // The operator typed the last meteor published into Edit13.
  void LastTyped(const std::string& number);

  bool UploadRunning() const;
  // Whether the last meteor's upload is still to be checked on the server:
  // the next publication waits for the check.
  bool CheckPending() const { return check_.has_value(); }
  // Whether the pending check needs the station's turn: its script has
  // ended and it is to start, or it has ended.
  bool CheckNeedsTurn() const;
  bool CheckRunning() const { return check_ && check_->run && !check_->run->Done(); }
  // Starts the pending check once the upload script has ended, or takes its outcome.
  void FollowCheck();
  // The last check found the meteor not on the server: the next tick is not hurried.
  bool LastCheckFailed() const { return lastCheckFailed_; }
  // Meteors of the log copy numbered above Edit13 after the last tick.
  std::size_t Backlog() const { return backlog_; }
  std::size_t WaitingAgain() const { return retries_.Size(); }

 private:
  struct CutShortEntry {
    std::string number, firstLine, secondLine;
  };
  // The last meteor that a scan published (the time digits are empty when
  // the operator typed the number into Edit13).
  struct PublishedMeteor {
    std::string number, timeDigits;
  };
  struct CopyScan;

  bool UploadWaits();
  bool PublishingHeld();
  void PublishNew(const MeteorRecord& meteor);
  void PublishAgain();
  bool Publish(const MeteorRecord& meteor, bool listUpload);
  void Launched(const MeteorRecord& meteor, bool keepOutput);
  void KeepToPublishAgain(const MeteorRecord& meteor, const std::string& reason, int failures);
  void ShowRetries();
  bool HoldCutShort(const MeteorFirstLine& first, const MeteorSecondLine& second);
  CopyScan ScanCopy();
  bool LogWasRestarted(const CopyScan& scan);
  void ShowBacklog(std::size_t count, const std::string& oldestTime);
  void CollectUploadOutput();
  void Published(const MeteorRecord& meteor);
  void CheckLater(const MeteorRecord& meteor);
  std::optional<UploadCheckRequest> CheckRequest(std::string& fault);
  void TakeCheckOutcome(const UploadCheckOutcome& outcome);

  struct PendingCheck {
    MeteorRecord meteor;
    std::string snippet;
    std::unique_ptr<UploadCheckRun> run;
  };

  TForm1& form_;
  LaunchId upload_ = 0;
  LocalTime uploadStart_{};
  PublicationRetries retries_;
  std::optional<CutShortEntry> heldCutShort_;
  PublishedMeteor lastPublished_;
  std::size_t backlog_ = 0;
  // The meteor whose upload script's output is being kept for the journal.
  std::string uploadOutputFor_;
  std::optional<PendingCheck> check_;
  bool lastCheckFailed_ = false;
  std::map<std::string, std::string> snippets_;  // tonight's snippets: bytes → meteor number
  std::map<std::string, int> failedChecks_;      // by meteor number and time
  ToldOnce told_;
  ToldOnce blockTold_;  // each reason that nothing is published, while it holds
};

}  // namespace vantrel
