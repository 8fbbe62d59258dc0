/*
 * Keeps two files up to date on the web site over FTP, with one upload at a time in the run slot.
 * Each file has a due time and the failure last told. A turn picks the due file, Start gathers its
 * name, account and maker, and the background work makes the bytes and hands them to PutSiteFile.
 * The end comes back through Ended to Take, which sets the next due time and tells a change
 * between failing and working. The status has no due time until Begin has run, and after AtClose
 * no turn starts anything.
 */
#include "console/pipeline/site_uploads.h"

#include <algorithm>

#include "console/pipeline/upload_check.h"
#include "platform/text/shown_text.h"
#include "publish/upload_names.h"

namespace vantrel {

namespace {

std::string CannotBeMade(const std::exception& error) {
  return std::string("it cannot be made: ") + error.what();
}

// Why an upload did not happen, in the operator's words, without the password.
SiteUploadOutcome Unsent(const std::string& text, const FtpAccount& account) {
  return {false, false, ShownText(WithoutSecret(text, account.password))};
}

// A cancelled run carries no failure text, since Take passes over it. An error that is not an
// FtpFailure is told in its own words.
SiteUploadOutcome Unsent(const std::exception& error, const FtpAccount& account,
                         int timeoutSeconds) {
  const auto* failure = dynamic_cast<const FtpFailure*>(&error);
  if (!failure) return Unsent(error.what(), account);
  if (failure->kind() == FtpFailure::Kind::kCancelled) return {false, true, ""};
  return Unsent(FtpFailureText(*failure, account, timeoutSeconds), account);
}

}  // namespace

SiteUploadOutcome PutSiteFile(FtpConnection& connection, const FtpAccount& account,
                              int timeoutSeconds, const std::string& name,
                              const std::string& bytes) {
  const std::string host = HostText(account);
  try {
    connection.LogIn();
    const std::string temporary = name + ".tmp";
    const FtpAnswer stored = connection.Store(temporary, bytes);
    if (!stored.done)
      return Unsent(host + " refused to store " + temporary + InParentheses(stored.reply), account);
    const FtpAnswer renamed = connection.Rename(temporary, name);
    if (renamed.done) return {true, false, ""};
    // A server that will not rename onto a file: the file is written over in
    // place, as the last resort. The one there is never deleted first, so
    // that a failure here leaves the last whole one on the site.
    const FtpAnswer replaced = connection.Store(name, bytes);
    // The answer is not looked at, as a temporary file left behind does not change the outcome.
    // The delete comes before the check below, so it is tried whether or not the overwrite worked.
    connection.Delete(temporary);
    if (!replaced.done)
      return Unsent(host + " refused to rename " + temporary + " to " + name +
                        InParentheses(renamed.reply) + " and to store " + name +
                        InParentheses(replaced.reply),
                    account);
    return {true, false, ""};
  } catch (const std::exception& error) {
    return Unsent(error, account, timeoutSeconds);
  }
}

// Callbacks hold a weak pointer to self_, so one that runs after this object is gone finds nothing
// to call.
SiteUploads::SiteUploads(Mediator& station, const StationSettings& settings)
    : station_(station), settings_(settings), self_(std::make_shared<SiteUploads*>(this)) {}

SiteUploads::~SiteUploads() = default;

const char* SiteUploads::What(SiteFile file) {
  return file == SiteFile::kStatus ? "status" : "night report";
}

void SiteUploads::Begin() {
  if (!settings_.statusUpload) return;
  status_.dueMs = station_.ElapsedMs();
  // The start counts as the last success, so the two periods of StatusOverdue run from here until
  // a first upload works.
  statusUpMs_ = *status_.dueMs;
}

// The network takes a station whose status has not changed for long as
// dead: past two periods without one, the status is told and goes first.
bool SiteUploads::StatusOverdue(std::int64_t now) {
  if (!settings_.statusUpload || !statusUpMs_) return false;
  const std::int64_t period = static_cast<std::int64_t>(settings_.statusPeriodSeconds) * 1000;
  // With a period of 300 s the status is overdue from 600000 ms on, told as 10 minutes. The text
  // in overdue_ is also the mark that it was told; Take clears it when a status goes up.
  if (now - *statusUpMs_ < 2 * period) return false;
  if (overdue_.empty()) {
    overdue_ = "the status has not gone up for " + std::to_string((now - *statusUpMs_) / 60000) +
               " minutes";
    station_.Note(overdue_ + "; it now goes up before the next meteor");
    ShowFailing();
  }
  return true;
}

// A report already due keeps its time, so several publications share one upload. With the last
// report at 1000000 ms, a publication at 1200000 makes it due at 1600000, and one at 1700000 makes
// it due at once.
void SiteUploads::Published() {
  if (!settings_.reportUpload || report_.dueMs) return;
  const std::int64_t now = station_.ElapsedMs();
  report_.dueMs = lastReportMs_ ? std::max(now, *lastReportMs_ + kReportGapMs) : now;
}

// The file due longest goes first. The strict comparison lets the status, looked at first, win a
// tie.
std::optional<SiteFile> SiteUploads::DueNow(std::int64_t now) {
  std::optional<SiteFile> due;
  for (const SiteFile file : {SiteFile::kStatus, SiteFile::kReport}) {
    const auto at = Of(file).dueMs;
    if (at && *at <= now && (!due || *at < *Of(*due).dueMs)) due = file;
  }
  return due;
}

void SiteUploads::TakeTurn() {
  if (closed_ || !On()) return;
  if (run_) {
    // A finished run that did not end at once is left to its own callback, and the turn does
    // nothing until that has emptied run_.
    if (run_->Done() && run_->EndedAtOnce()) Ended(runId_);
    if (run_) return;
  }
  const std::int64_t now = station_.ElapsedMs();
  const auto due = DueNow(now);
  if (!due || station_.PublicationUnderWay()) return;
  // An upload tick that comes meanwhile waits for it, within its own time.
  if (*due == SiteFile::kStatus) StatusOverdue(now);
  Start(*due, true);
}

void SiteUploads::TakeTickTurn() {
  if (closed_ || !On() || run_ || station_.PublicationUnderWay()) return;
  if (const auto due = DueNow(station_.ElapsedMs())) Start(*due, true);
}

bool SiteUploads::Start(SiteFile file, bool tellEnd) {
  const std::string station = station_.StationName();
  // No failure is recorded here and the due time stays, so a later turn tries again.
  if (StationNameFault(station)) return false;
  const std::string name = station + (file == SiteFile::kStatus ? "_status.json" : "_report.html");
  const UploadAccount read = station_.Account();
  if (!read.account) {
    Take(file, {false, false, read.fault});
    return false;
  }
  std::function<std::string()> make;
  try {
    make = station_.SiteFileMaker(file);
  } catch (const std::exception& error) {
    Take(file, {false, false, CannotBeMade(error)});
    return false;
  }
  std::function<void()> ended;
  // The new id lets Ended tell this run's callback from a late one of an earlier run.
  const std::uint64_t id = ++runId_;
  if (tellEnd) {
    ended = [self = std::weak_ptr<SiteUploads*>(self_), id] {
      if (const auto uploads = self.lock()) (*uploads)->Ended(id);
    };
  }
  const int timeout = settings_.verifyTimeoutSeconds;
  const FtpAccount account = *read.account;
  // Ended passes running_ to Take, so it must name this file before the run can end.
  running_ = file;
  // The work runs off the station's thread, so it captures copies and touches no member of this
  // object.
  run_ = station_.RunWithServer(
      account, std::chrono::seconds(timeout),
      [account, timeout, name, make = std::move(make)](FtpConnection& connection) {
        std::string bytes;
        try {
          bytes = make();
        } catch (const std::exception& error) {
          return SiteUploadOutcome{false, false, CannotBeMade(error)};
        }
        return PutSiteFile(connection, account, timeout, name, bytes);
      },
      [account, timeout](const std::exception& error) { return Unsent(error, account, timeout); },
      std::move(ended));
  // A callback made inside RunWithServer would find run_ still empty and do nothing, so a run that
  // ended at once is collected here. AtClose passes false for tellEnd and reads the result itself.
  if (run_->EndedAtOnce() && tellEnd) Ended(id);
  return true;
}

void SiteUploads::Ended(std::uint64_t id) {
  if (!run_ || id != runId_ || !run_->Done()) return;
  const SiteUploadOutcome outcome = run_->Result();
  run_.reset();
  if (closed_) return;
  Take(running_, outcome);
}

// A file that gave way goes up at the next turn; one that went up, or
// failed, at its next time: a server that is down is not hammered.
void SiteUploads::Take(SiteFile file, const SiteUploadOutcome& outcome) {
  // The due time has already passed and stays as it is, so DueNow picks the file again.
  if (outcome.cancelled) return;
  Pending& pending = Of(file);
  const std::int64_t now = station_.ElapsedMs();
  if (file == SiteFile::kStatus) {
    // Success and failure both wait a full period, but only success moves statusUpMs_, so failed
    // tries still count towards overdue.
    pending.dueMs = now + static_cast<std::int64_t>(settings_.statusPeriodSeconds) * 1000;
    if (outcome.done) {
      statusUpMs_ = now;
      overdue_.clear();
    }
  } else {
    lastReportMs_ = now;
    pending.dueMs.reset();
    if (!outcome.done) pending.dueMs = now + kReportGapMs;
  }
  const std::string what = std::string("the ") + What(file) + " upload";
  if (outcome.done) {
    if (!pending.failure.empty()) station_.Note(what + " works again");
    pending.failure.clear();
  } else {
    if (pending.failure.empty())
      station_.Note(what + " failed: " + outcome.failure +
                    "; it is tried again later, and publishing goes on");
    // The note is made at the first failure, while the text is replaced at each one, so the status
    // line shows the latest reason.
    pending.failure = outcome.failure;
  }
  ShowFailing();
}

void SiteUploads::ShowFailing() {
  // A status failure says more than the overdue text, so it takes its place.
  std::string text = status_.failure.empty() ? overdue_ : "";
  for (const SiteFile file : {SiteFile::kStatus, SiteFile::kReport}) {
    if (Of(file).failure.empty()) continue;
    if (!text.empty()) text += "; ";
    text += std::string(What(file)) + " upload failed: " + Of(file).failure;
  }
  station_.SiteUploadFailing(text);
}

// The meteor's upload script starts soon: the server sees no more of the
// site upload once it does, unless the client does not stop within
// kGiveWayMs.
bool SiteUploads::GiveWay() {
  if (!Running()) return true;
  if (running_ == SiteFile::kStatus && StatusOverdue(station_.ElapsedMs())) return false;
  run_->Cancel();
  run_->WaitDone(std::chrono::milliseconds(kGiveWayMs));
  // The result is dropped unread, even if the upload ended during the wait. The due time therefore
  // stands, and the file goes up again in a later turn.
  run_.reset();
  return true;
}

void SiteUploads::AtClose() {
  // A VerifyTimeout of 30 s gives a wait of 10 s, one of 5 s gives 5 s.
  const std::chrono::seconds limit(std::min(settings_.verifyTimeoutSeconds, kCloseWaitSeconds));
  if (closed_) return;
  run_.reset();
  if (settings_.statusUpload && Start(SiteFile::kStatus, false)) {
    // Start was told not to report the end, so run_ is still set here. An upload that outlasts the
    // limit is dropped without a journal line.
    const bool ended = run_->WaitDone(limit);
    if (ended && !run_->Result().done && !run_->Result().cancelled)
      station_.JournalLine("the status upload at close failed: " + run_->Result().failure);
  }
  closed_ = true;
  run_.reset();
}

}  // namespace vantrel
