#include "console/pipeline/publisher.h"

#include <algorithm>

#include "console/file_errors.h"
#include "console/pipeline/kit_placeholders.h"
#include "console/pipeline/publication.h"
#include "console/pipeline/publishing_status.h"
#include "console/pipeline/upload_tools_check.h"
#include "console/records/night_journal.h"
#include "console/station_paths.h"
#include "night/meteor_delay.h"
#include "platform/station_error.h"
#include "platform/text/conversion.h"
#include "platform/text/shown_text.h"
#include "publish/upload_names.h"
#include "publish/upload_script.h"
#include "publish/web_snippet.h"

namespace vantrel {
namespace {

std::string NotStartedReason() {
  return std::string("the upload script ") + kUploadScript + " could not start";
}

}  // namespace

class Publisher::CheckMediator : public UploadCheckTracker::Mediator {
 public:
  explicit CheckMediator(Publisher& publisher) : p_(publisher) {}
  LocalTime Now() override { return p_.services_.clock.Now(); }
  UploadAccount Account() override {
    FileSystem& files = p_.services_.fileSystem;
    return ReadUploadAccount(files, files.HostPath(kLoginFile), p_.services_.ftpHost);
  }
  std::string Station() const override { return p_.window_.Places().station; }
  std::string Night() const override { return p_.window_.Night(); }
  std::string NightSpan() const override { return p_.window_.Places().nightSpan; }
  std::unique_ptr<UploadCheckRun> RunCheck(UploadCheckRequest request,
                                           std::function<void()> ended) override {
    return std::make_unique<UploadCheckRun>(
        p_.services_.background, *p_.services_.ftp, request,
        [&poster = p_.services_.poster, ended = std::move(ended)] { poster.Post(ended); });
  }
  void SetStatus(StationStatus::Part part, const std::string& text) override {
    p_.window_.SetStatus(part, text);
  }
  void UploadChecked(const std::string& line) override { p_.window_.UploadChecked(line); }
  void JournalLine(const std::string& line) override { p_.actions_.JournalLine(line); }
  void Note(const std::string& message) override { p_.actions_.Note(message); }
  void ReportFailure(const std::string& message) override { p_.actions_.ReportFailure(message); }
  void KeepCheck(const CheckedUpload& checked) override { p_.KeepCheck(checked); }
  void CheckTaken(const CheckedUpload& checked) override { p_.CheckTaken(checked); }

 private:
  Publisher& p_;
};

Publisher::Publisher(const StationServices& services, const StationSettings& settings,
                     StationActions& actions, PublisherWindow& window,
                     NightPersistence& persistence)
    : services_(services),
      settings_(settings),
      actions_(actions),
      window_(window),
      persistence_(persistence),
      recorder_(services.clock, services.fileSystem, settings.KeepsLedger(), actions),
      script_(services.clock, services.fileSystem, services.launcher, settings.journal, actions,
              window, recorder_),
      cursor_(services.fileSystem, settings, window, actions),
      checkMediator_(std::make_unique<CheckMediator>(*this)),
      checks_(*checkMediator_, settings.verifyUpload && services.ftp,
              settings.verifyTimeoutSeconds),
      resume_(services.clock, services.launcher, settings.resume, actions, window,
              {recorder_, script_, checks_, cursor_, progress_, facts_}) {}

Publisher::~Publisher() = default;

void Publisher::GoOnFromLedger(const std::string& night) {
  ledgerFault_ = resume_.GoOn(night);
  scanned_ = false;
}

bool Publisher::PublishedIn(const std::string& night) {
  if (!recorder_.Kept()) return false;
  try {
    const auto text = recorder_.ReadText(night);
    return text && text->find("\tlaunched\t") != std::string::npos;
  } catch (const std::exception&) {
    return false;
  }
}

bool Publisher::UploadRunning() const {
  return script_.Running();
}

void Publisher::FillHealth(StationHealth& health) const {
  // Without a ledger, what this run published is all that is known.
  facts_.Fill(health, progress_, recorder_.Kept() ? nullptr : &cursor_.LaunchedTonight(),
              settings_.verifyUpload, checks_.ServerHold());
  checks_.FillHealth(health);
}

std::optional<std::string> Publisher::Unfinished() {
  if (!scanned_) return "its log copy is not read yet";
  const std::size_t waiting = facts_.Backlog() + progress_.retries.Size();
  if (waiting == 0)
    return PublicationUnderWay() ? std::optional<std::string>("the last upload is under way")
                                 : std::nullopt;
  return waiting == 1 ? std::string("1 meteor waits") : std::to_string(waiting) + " meteors wait";
}

void Publisher::NewNight() {
  progress_.Clear();
  cursor_.Clear();
  checks_.NewNight();
  ShowGivenUp(window_, progress_.misses);
  window_.SetStatus(StationStatus::kRetries, "");
}

// The operator's word on the last meteor published wins over what the
// ledger counts as sent, and outlasts a restart.
// The time of the entry under the typed number, when the log copy holds one,
// tells a new log of MetRec's from this one as a publication's does.
void Publisher::LastTyped(const std::string& number) {
  const std::string timeDigits = cursor_.TimeDigitsOf(number);
  if (TryStrToInt(number)) {
    MeteorRecord typed;
    typed.number = number;
    typed.timeDigits = timeDigits;
    recorder_.Record(window_.Night(), LedgerStep::kTyped, typed);
  }
  cursor_.GoOnAfter(number, timeDigits);
  progress_.sent.clear();
}

void Publisher::UpdateNightReport() {
  const PublicationPlaces places = window_.Places();
  persistence_.UpdateReport(
      {places.station, places.baseFolder, facts_.Backlog(), progress_.retries.Size()});
}

std::function<std::string()> Publisher::SiteReportPage() {
  const PublicationPlaces places = window_.Places();
  return persistence_.SiteReportPage(
      {places.station, places.baseFolder, facts_.Backlog(), progress_.retries.Size()});
}

// A still-running upload script would empty the upload folder under the next
// meteor's files, and rewriting the script under a running shell corrupts it.
bool Publisher::UploadWaits() {
  if (!UploadRunning()) {
    script_.Settle();
    checks_.StartIfWaiting(true);
    const MeteorRecord* checked = checks_.PendingMeteor();
    window_.SetStatus(
        StationStatus::kUploadWait,
        checked ? "publishing waits for the upload check of " + MeteorName(*checked) : "");
    return checked != nullptr;
  }
  const std::string waits = "the upload script started at " + ClockText(script_.StartedAt()) +
                            " is still running; publishing waits";
  if (told_.First("upload wait", std::to_string(script_.Id()))) actions_.Note(waits);
  window_.SetStatus(
      StationStatus::kUploadWait,
      window_.Pause()
          ? waits + " (Pause is checked: the script may be waiting for a key in its window)"
          : waits);
  return true;
}

// Publishes one meteor: the web snippet, then the upload script, written and
// launched. The progress is kept just before the script starts: a station
// killed before then finds the meteor in the log again, one killed after
// counts it as sent. Either way it is sent once. False when the script could
// not start (the launch reports why).
bool Publisher::Publish(const MeteorRecord& meteor, bool listUpload) {
  const PublicationPlaces places = window_.Places();
  const std::string night = window_.Night();
  if (places.station.empty() && told_.First("empty station name", night)) {
    actions_.Note(std::string("the station name is empty (the first line of ") + kStartupFile +
                  "): the uploads are named 50.jpg and 50.txt");
  }
  recorder_.Record(night, LedgerStep::kIntended, meteor,
                   IntentDetailText({services_.launcher.Witness(), places.nightSpan}));
  ClearEarlierUpload(services_.fileSystem, places);
  WriteWebSnippet(services_.fileSystem, places, meteor);
  WriteUploadScript(services_.fileSystem,
                    {places.nightDirectory, meteor.timeDigits, places.uploadFolder, places.station,
                     services_.ftpHost, window_.Pause()},
                    [&] {
                      if (listUpload) window_.ListUpload(UploadLine(meteor.timeDigits));
                    });
  const UploadScriptRun::Started start = script_.Start(meteor, night);
  if (start.started) {
    if (recorder_.Kept()) {
      progress_.sent.insert(LedgerKey(meteor));
      progress_.published.insert(LedgerKey(meteor));
    }
    if (cursor_.Launched(meteor)) progress_.delays.Launched(night, meteor.timeDigits, start.at);
    facts_.Uploaded(meteor.number, LocalTimeText(start.at));
    told_.Forget("station fault");
    actions_.JournalLine(
        "published " + MeteorName(meteor) + ": " +
        WebSnippetPath(places.uploadFolder, places.station) + " and " + kUploadScript +
        " written, the script started" +
        (start.keepsOutput ? "" : " (its output shows in its own console window)"));
    checks_.Expect(meteor, night, WebSnippetText(meteor, places.nightSpan), start.beganUtc);
  } else {
    recorder_.Record(night, LedgerStep::kFailed, meteor, NotStartedReason());
  }
  actions_.Repaint();
  actions_.Wait(kScriptWaitMs);
  return start.started;
}

// The log scan counts a meteor as published before it is: one whose snippet
// or script could not be written, or whose script could not start, is kept
// for a later tick instead of being lost. `failures` counts what failed on the
// meteor's own account: a station that cannot start scripts at all burns
// none of its tries.
void Publisher::KeepToPublishAgain(const MeteorRecord& meteor, const std::string& reason,
                                   int failures, bool tell, std::int64_t waitMs) {
  if (tell)
    actions_.Note(MeteorName(meteor) + " was not published (" + reason +
                  "); it is published again at the next upload tick that can");
  if (const auto dropped = progress_.retries.Add(meteor, ShownText(reason), failures,
                                                 services_.clock.ElapsedMs() + waitMs)) {
    actions_.Note(MeteorName(dropped->meteor) + " is not published: more than " +
                  std::to_string(PublicationRetries::kCapacity) +
                  " meteors wait to be published again, and it waited longest (" + dropped->reason +
                  ")");
  }
  ShowRetries(window_, progress_.retries);
}

// MetRec stores a meteor's snapshot with its entry; an upload without it
// would send the snippet beside an earlier meteor's image. A meteor whose
// snapshot is not there waits for it, a minute at a time, and is given up
// only once it has not come in kSnapshotTries looks: the one meteor that is.
bool Publisher::SnapshotMissing(const MeteorRecord& meteor, int looksBefore) {
  const PublicationPlaces places = window_.Places();
  const std::string snapshot = places.nightDirectory + meteor.timeDigits + ".bmp";
  try {
    if (services_.fileSystem.Examine(services_.fileSystem.HostPath(snapshot)) == PathKind::kFile)
      return false;
  } catch (const std::exception&) {
    // Not to be seen now: looked for again.
  }
  const int looks = looksBefore + 1;
  if (looks < kSnapshotTries) {
    // Kept, so that a restart still waits for it.
    const std::string reason = std::string(kAwaitsSnapshot) + snapshot + " is not there yet";
    recorder_.Record(window_.Night(), LedgerStep::kIntended, meteor,
                     IntentDetailText({"", places.nightSpan}));
    recorder_.Record(window_.Night(), LedgerStep::kFailed, meteor, reason);
    KeepToPublishAgain(meteor, reason, looks, false, kSnapshotWaitMs);
    return true;
  }
  recorder_.Record(window_.Night(), LedgerStep::kFailed, meteor,
                   std::string(kGivenUpDetail) + "its snapshot " + snapshot + " never came");
  progress_.misses.GiveUp(meteor);
  ShowGivenUp(window_, progress_.misses);
  window_.ListUpload(NoSnapshotLine(meteor.timeDigits));
  actions_.Note(MeteorName(meteor) + " is given up: its snapshot " + snapshot +
                " was not there in " + std::to_string(kSnapshotTries) + " minutes");
  ShowRetries(window_, progress_.retries);
  UpdateNightReport();
  return true;
}

// What fails while a meteor is published is a fault of the station (drive
// C: or the upload folder cannot be written, a full disk): it costs the meteor
// no try, holds publishing at that meteor, and is told once while it lasts.
void Publisher::PublishNew(const MeteorRecord& meteor) {
  bool launched = false;
  try {
    if (SnapshotMissing(meteor, 0)) return;
    launched = Publish(meteor, true);
  } catch (const std::exception& error) {
    recorder_.Record(window_.Night(), LedgerStep::kFailed, meteor, error.what());
    KeepToPublishAgain(meteor, error.what(), 0);
    if (told_.First("station fault", error.what())) throw;
    return;
  }
  if (!launched) return KeepToPublishAgain(meteor, NotStartedReason(), 0);
  UpdateNightReport();
}

// One publication per tick: the oldest meteor waiting whose wait is over goes
// before any new one; a meteor missed often waits longer, so that one meteor
// never holds up the night.
bool Publisher::PublishAgain() {
  WaitingMeteor waiting = *progress_.retries.TakeOldestDue(services_.clock.ElapsedMs());
  const MeteorRecord& meteor = waiting.meteor;
  const bool listed = window_.UploadListed(UploadLine(meteor.timeDigits));
  bool launched = false;
  try {
    if (SnapshotMissing(meteor, waiting.reason.starts_with(kAwaitsSnapshot) ? waiting.failures : 0))
      return false;
    launched = Publish(meteor, !listed);
  } catch (const std::exception& error) {
    recorder_.Record(window_.Night(), LedgerStep::kFailed, meteor, error.what());
    waiting.reason = ShownText(error.what());
    progress_.retries.PutBack(std::move(waiting));
    ShowRetries(window_, progress_.retries);
    if (told_.First("station fault", error.what())) throw;
    return true;
  }
  if (!launched) {
    waiting.reason = NotStartedReason();
    progress_.retries.PutBack(std::move(waiting));
    ShowRetries(window_, progress_.retries);
    return true;
  }
  actions_.Note(MeteorName(meteor) + " was published again");
  ShowRetries(window_, progress_.retries);
  UpdateNightReport();
  return true;
}

// Nothing is published while the names in the upload's file names and command
// lines, or the host, cannot be used: the meteors wait in the log and in the
// list to publish again, and none of them loses a try. Told once.
void Publisher::AlreadyTold(const std::string& blocker) {
  blockTold_.First(blocker);
  facts_.Held(blocker);
  window_.SetStatus(StationStatus::kBlocked, "nothing is published: " + blocker);
}

bool Publisher::PublishingHeld() {
  const PublicationPlaces places = window_.Places();
  const auto blocker = PublishingBlocker(
      places, ledgerFault_, services_.ftpHost, services_.hostFault,
      KitPlaceholderFault(services_.fileSystem, services_.ftpHost, places.station),
      ConverterProblem(services_.fileSystem).value_or(""));
  facts_.Held(blocker.value_or(""));
  if (!blocker) {
    // The end of a hold is told as the hold was.
    if (!heldBy_.empty())
      actions_.Note("publishing goes on: nothing holds it any more (it was held: " + heldBy_ + ")");
    heldBy_.clear();
    blockTold_.ForgetAll();
    window_.SetStatus(StationStatus::kBlocked, "");
    return false;
  }
  heldBy_ = *blocker;
  window_.SetStatus(StationStatus::kBlocked, "nothing is published: " + *blocker);
  if (blockTold_.First(*blocker))
    actions_.ReportFailure(*blocker + "; nothing is published until it is mended");
  return true;
}

void Publisher::CheckAgainIfUnseen() {
  if (!UploadRunning() && checks_.Unseen()) checks_.StartIfWaiting(true);
}

void Publisher::StartCheckIfScriptEnded() {
  if (!UploadRunning()) checks_.StartIfWaiting();
}

void Publisher::KeepCheck(const CheckedUpload& checked) {
  if (checked.tonight) {
    if (checked.outcome.verdict == UploadCheckOutcome::Verdict::kOnServer)
      progress_.onServer.insert(LedgerKey(checked.meteor));
    else
      progress_.onServer.erase(LedgerKey(checked.meteor));
  }
  const bool onServer = checked.outcome.verdict == UploadCheckOutcome::Verdict::kOnServer;
  recorder_.Record(
      checked.night, LedgerStep::kChecked, checked.meteor,
      onServer ? OnServerDetailText({checked.outcome.imageDigest, checked.outcome.imageTime})
               : checked.found);
}

// A meteor not on the server is published again (see TakeMiss); one found
// there starts its tries again.
void Publisher::CheckTaken(const CheckedUpload& checked) {
  using Verdict = UploadCheckOutcome::Verdict;
  lastCheckFailed_ = checked.tonight && checked.outcome.verdict == Verdict::kNotOnServer;
  // A check of the last night that ended after noon belongs to that night:
  // its meteor is never published in the new one.
  if (!checked.tonight) return;
  if (checked.outcome.verdict == Verdict::kNotChecked) progress_.misses.NotChecked();
  if (checked.outcome.verdict == Verdict::kOnServer) {
    if (progress_.misses.OnServer(checked.meteor).uploadsAgain)
      actions_.Note("an upload reached the server again: publishing goes on");
    ShowGivenUp(window_, progress_.misses);
  } else if (lastCheckFailed_) {
    TakeMiss(checked.meteor, checked.outcome, checked.launchUnknown);
  }
  UpdateNightReport();
}

// A meteor not on the server is published again at once, up to kTries
// uploads on its own account; after that it gives the newer meteors their
// turn and is published again after a wait that grows with each miss, until
// it is on the server: a meteor whose snapshot is there is never given up.
// Another meteor missed just before: the uploads fail for every meteor (the
// script's tools, the account, the server's room), not for this one;
// publishing holds at the missing meteors, each published again without a
// try spent, one upload every kUploadsFailWaitMs, until one arrives.
void Publisher::TakeMiss(const MeteorRecord& meteor, const UploadCheckOutcome& outcome,
                         bool launchUnknown) {
  using Cost = UploadMisses::Cost;
  const UploadMisses::Outcome miss = progress_.misses.Missing(meteor, false, launchUnknown);
  const std::string reason = "not on the server: " + outcome.reason;
  switch (miss.cost) {
    case Cost::kNone:
      break;
    case Cost::kNoTry:
      KeepToPublishAgain(meteor, "not sent before the restart", 0);
      break;
    case Cost::kUploadsFail:
      if (miss.givenBack) {
        ShowGivenUp(window_, progress_.misses);
        KeepToPublishAgain(*miss.givenBack, reason, 0, false, kUploadsFailWaitMs);
        actions_.ReportFailure("the uploads of " + MeteorName(*miss.givenBack) + " and " +
                               MeteorName(meteor) + " did not reach the server (" + outcome.reason +
                               "): the upload script's tools, the account or the server's room "
                               "fail for every meteor. Publishing holds at these meteors, which "
                               "lose no try, and goes on once an upload arrives");
      }
      KeepToPublishAgain(meteor, reason, 0, false, kUploadsFailWaitMs);
      break;
    case Cost::kTry:
      KeepToPublishAgain(meteor, reason, 0);
      break;
    case Cost::kWaitsLonger: {
      window_.ListUpload(WaitsLine(meteor.timeDigits, miss.misses));
      const std::string text = MeteorName(meteor) + " is not on the server after " +
                               std::to_string(miss.misses) + " uploads (" + outcome.reason +
                               "); the newer meteors go first, and it is published again in " +
                               std::to_string(miss.waitMs / 60000) + " minutes";
      if (miss.misses == PublicationRetries::kTries)
        actions_.ReportFailure(text);
      else
        actions_.Note(text);
      KeepToPublishAgain(meteor, reason, 0, false, miss.waitMs);
      break;
    }
  }
}

bool Publisher::RunTick(bool copyWhole) {
  const LaunchId before = script_.Id();
  const auto started = [&] { return script_.Id() != 0 && script_.Id() != before; };
  lastCheckFailed_ = false;
  recorder_.WriteUnwritten();
  if (UploadWaits()) return false;
  if (!ledgerFault_.empty()) {
    GoOnFromLedger(window_.Night());
    // What the ledger left under way (a script that runs, a check) goes first.
    if (ledgerFault_.empty() && UploadWaits()) return false;
  }
  if (PublishingHeld()) {
    const LogCursor::Next waiting = cursor_.Waiting();
    facts_.Waiting(window_, waiting.waiting, waiting.oldestNumber, waiting.oldestTime,
                   progress_.delays);
    return false;
  }
  // A meteor that only looked for its snapshot again leaves the tick to the next one.
  if (progress_.retries.OldestDue(services_.clock.ElapsedMs()) && PublishAgain()) return started();
  if (progress_.misses.UploadsFail() && progress_.retries.Size() > 0) return false;

  const LogCursor::Next next =
      cursor_.FindNext(copyWhole, progress_.sent, progress_.misses.GivenUp());
  facts_.Waiting(window_, next.waiting, next.oldestNumber, next.oldestTime, progress_.delays);
  scanned_ = true;
  if (!next.meteor) return false;
  const MeteorRecord& meteor = *next.meteor;
  window_.ListMeteor(MeteorLine(meteor));
  if (HasSnapshotTime(meteor)) PublishNew(meteor);
  return started();
}

}  // namespace vantrel
