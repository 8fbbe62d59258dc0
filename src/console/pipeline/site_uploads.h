#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console/pipeline/ftp_run.h"
#include "console/pipeline/upload_check.h"
#include "console/station_settings.h"

namespace vantrel {

// The files that the station keeps on the web site beside the meteors.
enum class SiteFile { kStatus, kReport };

// What one upload of a site file came to.
struct SiteUploadOutcome {
  bool done = false;
  bool cancelled = false;
  std::string failure;
};

// Puts `bytes` into the login folder as `name`: written under a temporary
// name, then renamed, so that the web site never reads half a file. A server
// that will not rename onto a file has it written over in place.
SiteUploadOutcome PutSiteFile(FtpConnection& connection, const FtpAccount& account,
                              int timeoutSeconds, const std::string& name,
                              const std::string& bytes);

// The station's status ("NAME_status.json") at start, every period and at
// close, and the night report ("NAME_report.html") after a publication, at
// most every kReportGapMs: each with the upload check's account and
// client, one at a time, off the station's thread. A site upload waits for
// its turn: never while a meteor's publication is under way. Each upload
// tick gives it one, at its start and after the log copy's wait, and any
// task's end between the ticks another. The tick's publication waits for it,
// at most VerifyTimeout, then it gives way, unless the status has not gone up
// for two periods: then it goes up before the next meteor, told once. A
// failure is told once until it works again and costs no meteor anything.
class SiteUploads {
 public:
  static constexpr std::int64_t kReportGapMs = 600'000;
  // How long, in real time, an upload tick waits for a cancelled site upload to stop.
  static constexpr int kGiveWayMs = 2000;
  static constexpr int kCloseWaitSeconds = 10;

  // What the site uploads ask of the station.
  class Mediator {
   public:
    virtual ~Mediator() = default;
    virtual std::int64_t ElapsedMs() = 0;
    virtual std::string StationName() const = 0;  // Edit10
    // A meteor's publication is under way: its upload script runs, or its
    // upload check is pending or running.
    virtual bool PublicationUnderWay() = 0;
    // What makes the file as it goes up now: what the station knows is
    // taken now, on the station's thread; the maker finishes the file off it.
    virtual std::function<std::string()> SiteFileMaker(SiteFile file) = 0;
    // The account on the upload server, read at each upload; none: why not
    // (a missing login, an upload server that cannot be used).
    virtual UploadAccount Account() = 0;
    // Starts the work off the station's thread; `ended`, when given, runs on
    // the station's thread after the work has ended, unless the run is gone.
    virtual std::unique_ptr<FtpRun<SiteUploadOutcome>> RunWithServer(
        const FtpAccount& account, std::chrono::seconds timeout,
        FtpRun<SiteUploadOutcome>::Work work, FtpRun<SiteUploadOutcome>::Unopened unopened,
        std::function<void()> ended) = 0;
    virtual void Note(const std::string& message) = 0;
    virtual void JournalLine(const std::string& line) = 0;
    // The standing failure of the site uploads, for the status line; empty
    // when they work.
    virtual void SiteUploadFailing(const std::string& text) = 0;
  };

  // The mediator lives as long as the site uploads.
  SiteUploads(Mediator& station, const StationSettings& settings);
  ~SiteUploads();
  SiteUploads(const SiteUploads&) = delete;
  SiteUploads& operator=(const SiteUploads&) = delete;

  bool On() const { return settings_.statusUpload || settings_.reportUpload; }
  // The station has started: its status goes up in the first turn.
  void Begin();
  // A meteor was published: the report goes up in a turn to come.
  void Published();
  // Starts the upload whose turn it is, if any; called after each task.
  void TakeTurn();
  // An upload tick's own turn, at its start: the upload that is due goes up
  // while the log is copied, unless a publication is under way.
  void TakeTickTurn();
  // An upload is in flight: the next publication waits for its end.
  bool Running() const { return run_ && !run_->Settled(); }
  // An upload tick has come: the upload in flight gives way, and goes up in
  // a turn to come; false when it is a status overdue, which goes on: the
  // tick publishes nothing then.
  bool GiveWay();
  // At close: the status once more (state "closing"), waited for at most
  // kCloseWaitSeconds (VerifyTimeout when shorter) of real time.
  void AtClose();

 private:
  struct Pending {
    std::optional<std::int64_t> dueMs;  // when it is to go up; nothing: not asked
    std::string failure;                // the failure told, until it works again
  };
  Pending& Of(SiteFile file) { return file == SiteFile::kStatus ? status_ : report_; }
  static const char* What(SiteFile file);
  std::optional<SiteFile> DueNow(std::int64_t now);
  // Starts `file`'s upload; false when it cannot go up (told).
  bool Start(SiteFile file, bool tellEnd);
  void Ended(std::uint64_t id);
  void Take(SiteFile file, const SiteUploadOutcome& outcome);
  void ShowFailing();
  bool StatusOverdue(std::int64_t now);

  Mediator& station_;
  const StationSettings settings_;
  Pending status_, report_;
  std::optional<std::int64_t> lastReportMs_;
  std::optional<std::int64_t> statusUpMs_;  // when the status last went up (or the start)
  std::string overdue_;                     // told while the status has not gone up for two periods
  std::unique_ptr<FtpRun<SiteUploadOutcome>> run_;
  SiteFile running_ = SiteFile::kStatus;
  std::uint64_t runId_ = 0;
  bool closed_ = false;
  // This object, for the work posted back to it; gone with it.
  std::shared_ptr<SiteUploads*> self_;
};

}  // namespace vantrel
