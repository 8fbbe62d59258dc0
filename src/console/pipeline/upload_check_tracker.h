#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "console/pipeline/upload_check.h"
#include "console/records/publication_ledger.h"
#include "console/station_health.h"
#include "console/station_status.h"
#include "platform/local_time.h"
#include "console/told_once.h"
#include "meteorlog/meteor_record.h"

namespace vantrel {

// A meteor's upload check as it ended: what it found, for the night it was
// published in.
struct CheckedUpload {
  MeteorRecord meteor;
  std::string night;
  // What the check found, as the journal and the ledger say it: "on the
  // server", "not on the server: …", "not checked: …".
  std::string found;
  UploadCheckOutcome outcome;
  // The station stopped before it knew whether the meteor's script started.
  bool launchUnknown = false;
  // Published in the night that is the station's now.
  bool tonight = false;
};

// The upload check of the meteor published last: it waits for the meteor's
// upload script to end, runs on a thread of its own, and its end is posted
// back to the station's thread, where the tracker tells what it found and
// hands it to its owner. It remembers what the next check compares with:
// tonight's snippets and the times and size of the files on the server.
class UploadCheckTracker {
 public:
  // What the tracker asks of the station.
  class Mediator {
   public:
    virtual ~Mediator() = default;
    virtual LocalTime Now() = 0;
    // The account on the upload server, read at each check, so that a
    // mended password counts at once.
    virtual UploadAccount Account() = 0;
    virtual std::string Station() const = 0;    // Edit10
    virtual std::string Night() const = 0;      // Edit2
    virtual std::string NightSpan() const = 0;  // Edit3
    // Starts the check off the station's thread; `ended` runs on the
    // station's thread after the check has ended, unless the run is gone.
    virtual std::unique_ptr<UploadCheckRun> RunCheck(UploadCheckRequest request,
                                                     std::function<void()> ended) = 0;
    virtual void SetStatus(StationStatus::Part part, const std::string& text) = 0;
    // "upload check: meteor 5 on the server", for the window.
    virtual void UploadChecked(const std::string& line) = 0;
    virtual void JournalLine(const std::string& line) = 0;
    virtual void Note(const std::string& message) = 0;
    virtual void ReportFailure(const std::string& message) = 0;
    // Keeps what the check found (the ledger), before anything follows from it.
    virtual void KeepCheck(const CheckedUpload& checked) = 0;
    // What follows from it for the meteor: published again, given up.
    virtual void CheckTaken(const CheckedUpload& checked) = 0;
  };

  // `checks`: whether the station checks its uploads at all. The mediator
  // lives as long as the tracker.
  UploadCheckTracker(Mediator& station, bool checks, int timeoutSeconds);
  ~UploadCheckTracker();
  UploadCheckTracker(const UploadCheckTracker&) = delete;
  UploadCheckTracker& operator=(const UploadCheckTracker&) = delete;

  // Whether the station checks its uploads at all.
  bool Checks() const { return checks_; }
  // The meteor's upload is checked once its script has ended. `snippet`: the
  // bytes written for it, made again from the meteor when not given (a
  // restarted station learns the night's span later). `beganUtc`: when its
  // script started, in UT ("YYYYMMDDhhmmss"), when known.
  void Expect(const MeteorRecord& meteor, const std::string& night, std::string snippet = {},
              std::string beganUtc = {}, bool launchUnknown = false);
  // Starts the check that waits, once the script has ended; with
  // `unseenToo`, at an upload tick, also a check that could not see the
  // server the last time.
  void StartIfWaiting(bool unseenToo = false);
  void NewNight();

  bool Pending() const { return pending_.has_value(); }
  const MeteorRecord* PendingMeteor() const { return pending_ ? &pending_->meteor : nullptr; }
  bool Running() const { return pending_ && pending_->run && !pending_->run->Settled(); }
  bool WaitsForScript() const { return pending_ && !pending_->run && !pending_->unseen; }
  // The pending check could not see the server: it is made again at the next upload tick.
  bool Unseen() const { return pending_ && pending_->unseen; }
  // Why the last check found the server at fault, while it was.
  const std::string& ServerHold() const { return serverHold_; }
  // The last check as the night's ledger tells it, after a restart.
  void RememberLast(std::string meteor, std::string found, std::string at);
  // After a restart: the image that the night's last check found on the
  // server with its meteor (`meteorKey`, a LedgerKey), as the ledger keeps it.
  void RememberImage(const std::string& meteorKey, const ServerImage& image);
  // The last check, for a look from outside.
  void FillHealth(StationHealth& health) const;

 private:
  struct Waiting {
    MeteorRecord meteor;
    std::string snippet;
    std::string night;     // the night the meteor was published in
    std::string beganUtc;  // when its upload script started, in UT, when known
    std::uint64_t id = 0;
    bool launchUnknown = false;
    bool unseen = false;  // the last try could not see the server
    std::unique_ptr<UploadCheckRun> run;
  };

  // The account is read at each check, so that a mended password counts at once.
  std::optional<UploadCheckRequest> Request(std::string& fault);
  // The check `id` has ended on its thread: its outcome is taken on the station's.
  void Ended(std::uint64_t id);
  void Take(const UploadCheckOutcome& outcome);
  // The check could not see the server: the meteor's check stays pending.
  void Hold(const UploadCheckOutcome& seen);

  Mediator& station_;
  const bool checks_;
  const int timeoutSeconds_;
  // The tracker, for the ends posted back to it; gone with it.
  std::shared_ptr<UploadCheckTracker*> self_;
  std::optional<Waiting> pending_;
  std::uint64_t lastId_ = 0;
  std::map<std::string, std::string> snippets_;  // tonight's snippets: bytes → meteor number
  std::string lastSnippetTime_;
  std::string lastImageTime_;  // the image's, by the server's clock, at the last check
  std::optional<std::uint64_t> lastImageSize_;
  // The image read back at the last check that found its meteor on the server.
  std::string lastImageDigest_;
  std::string lastImageMeteor_;  // of which meteor (LedgerKey)
  std::string lastMeteor_, lastFound_, lastAt_;
  std::string serverHold_;
  ToldOnce told_;
};

}  // namespace vantrel
