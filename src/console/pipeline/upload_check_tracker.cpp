#include "console/pipeline/upload_check_tracker.h"

#include <functional>
#include <string_view>
#include <utility>

#include "console/pipeline/publication.h"
#include "console/records/publication_ledger.h"
#include "console/records/publication_retries.h"
#include "platform/local_time.h"
#include "publish/web_snippet.h"

namespace vantrel {
namespace {

constexpr std::string_view kHoldPrefix = "the upload server: ";

}  // namespace

UploadCheckTracker::UploadCheckTracker(Mediator& station, bool checks, int timeoutSeconds)
    : station_(station),
      checks_(checks),
      timeoutSeconds_(timeoutSeconds),
      self_(std::make_shared<UploadCheckTracker*>(this)) {}

UploadCheckTracker::~UploadCheckTracker() = default;

// The check compares the server's snippet with the bytes written for the
// meteor, which the script deletes from the upload folder.
void UploadCheckTracker::Expect(const MeteorRecord& meteor, const std::string& night,
                                std::string snippet, std::string beganUtc, bool launchUnknown) {
  if (!Checks()) return;
  pending_ = Waiting{meteor,    std::move(snippet), night, std::move(beganUtc),
                     ++lastId_, launchUnknown,      false, nullptr};
}

void UploadCheckTracker::NewNight() {
  snippets_.clear();
  lastSnippetTime_.clear();
  lastImageTime_.clear();
  lastImageSize_.reset();
  lastImageDigest_.clear();
  lastImageMeteor_.clear();
}

std::optional<UploadCheckRequest> UploadCheckTracker::Request(std::string& fault) {
  const UploadAccount read = station_.Account();
  if (!read.account) {
    fault = read.fault;
    return std::nullopt;
  }
  UploadCheckRequest request;
  request.account = *read.account;
  request.station = station_.Station();
  if (pending_->snippet.empty())
    pending_->snippet = WebSnippetText(pending_->meteor, station_.NightSpan());
  request.snippet = pending_->snippet;
  request.earlierSnippets = snippets_;
  request.timeoutSeconds = timeoutSeconds_;
  request.uploadBeganUtc = pending_->beganUtc;
  request.earlierSnippetTime = lastSnippetTime_;
  request.earlierImageTime = lastImageTime_;
  request.earlierImageSize = lastImageSize_;
  // The same meteor sent again has the same image.
  if (lastImageMeteor_ != LedgerKey(pending_->meteor))
    request.earlierImageDigest = lastImageDigest_;
  return request;
}

void UploadCheckTracker::StartIfWaiting(bool unseenToo) {
  if (!WaitsForScript() && !(unseenToo && Unseen())) return;
  pending_->unseen = false;
  // A later try is a check of its own: an end posted by an earlier one is not taken for it.
  pending_->id = ++lastId_;
  std::string fault;
  auto request = Request(fault);
  if (!request) {
    Take({UploadCheckOutcome::Verdict::kNotChecked, fault, CheckFailure::kSettings, ""});
    return;
  }
  const std::uint64_t id = pending_->id;
  pending_->run = station_.RunCheck(std::move(*request),
                                    [self = std::weak_ptr<UploadCheckTracker*>(self_), id] {
                                      if (const auto tracker = self.lock()) (*tracker)->Ended(id);
                                    });
  // A check that ends on its thread is taken when its end is posted, never
  // sooner by chance.
  if (pending_->run->EndedAtOnce()) Take(pending_->run->Outcome());
}

void UploadCheckTracker::Ended(std::uint64_t id) {
  if (pending_ && pending_->id == id && pending_->run && pending_->run->Done())
    Take(pending_->run->Outcome());
}

// A failure of the whole connection is told once a night, whichever meteor
// it befalls.
void UploadCheckTracker::Take(const UploadCheckOutcome& outcome) {
  using Verdict = UploadCheckOutcome::Verdict;
  if (outcome.verdict == Verdict::kUnseen) return Hold(outcome);
  if (!serverHold_.empty() && outcome.failure == CheckFailure::kNone) {
    told_.Forget("unseen");
    station_.Note("the upload check sees the upload server again (before: " +
                  serverHold_.substr(kHoldPrefix.size()) + "): publishing goes on");
    station_.SetStatus(StationStatus::kUploadWait, "");
  }
  const Waiting checked = std::move(*pending_);
  pending_.reset();
  const MeteorRecord& meteor = checked.meteor;
  const std::string night = station_.Night();
  std::string found;
  switch (outcome.verdict) {
    case Verdict::kOnServer:
      found = "on the server";
      break;
    case Verdict::kNotOnServer:
      found = "not on the server: " + outcome.reason;
      break;
    case Verdict::kNotChecked:
    case Verdict::kUnseen:
      found = "not checked: " + outcome.reason;
      break;
  }
  const std::string line = "upload check: meteor " + meteor.number + " " + found;
  station_.SetStatus(StationStatus::kUploadWait, "");
  station_.SetStatus(StationStatus::kUploadCheck,
                     MeteorName(meteor) + " is " + found + " (" + ClockText(station_.Now()) + ")");
  station_.UploadChecked(line);
  station_.JournalLine(line);
  lastMeteor_ = meteor.number;
  lastFound_ = found;
  lastAt_ = LocalTimeText(station_.Now());
  serverHold_ =
      outcome.failure == CheckFailure::kNone ? "" : std::string(kHoldPrefix) + outcome.reason;
  lastSnippetTime_ = outcome.snippetTime;
  if (!outcome.imageTime.empty()) lastImageTime_ = outcome.imageTime;
  if (outcome.imageSize) lastImageSize_ = outcome.imageSize;
  // Whose image the server holds is known only when its meteor is found there.
  if (!outcome.imageDigest.empty() && outcome.verdict == Verdict::kOnServer) {
    lastImageDigest_ = outcome.imageDigest;
    lastImageMeteor_ = LedgerKey(meteor);
  }
  const CheckedUpload taken{meteor,  checked.night,         found,
                            outcome, checked.launchUnknown, checked.night == night};
  station_.KeepCheck(taken);
  // A check of the last night that ended after noon belongs to that night:
  // it tells nothing of tonight's.
  if (taken.tonight) {
    snippets_[checked.snippet] = meteor.number;
    if (!outcome.readRefused.empty() && told_.First("read refused", night))
      station_.Note(outcome.readRefused);
    if (outcome.failure != CheckFailure::kNone &&
        told_.First("check " + std::string(CheckFailureWord(outcome.failure)), night))
      station_.ReportFailure("the upload check of " + MeteorName(meteor) +
                             " cannot be made: " + outcome.reason);
  }
  station_.CheckTaken(taken);
}

// What cannot see the server's files says nothing of the meteor: it is not
// published again, and publishing waits for its check, made again at each
// upload tick until the server answers. Told once while it lasts.
void UploadCheckTracker::Hold(const UploadCheckOutcome& seen) {
  const UploadCheckOutcome outcome = seen;  // `seen` may be the run's, which goes now
  Waiting& held = *pending_;
  held.unseen = true;
  held.run.reset();
  const std::string hold = std::string(kHoldPrefix) + outcome.reason;
  const std::string name = MeteorName(held.meteor);
  station_.SetStatus(StationStatus::kUploadCheck, name + " cannot be checked: " + outcome.reason +
                                                      "; it is checked again (" +
                                                      ClockText(station_.Now()) + ")");
  if (told_.First("unseen",
                  LedgerKey(held.meteor) + " " + std::string(CheckFailureWord(outcome.failure)))) {
    const std::string line =
        "upload check: meteor " + held.meteor.number + " cannot be checked: " + outcome.reason;
    station_.UploadChecked(line);
    station_.JournalLine(line);
    lastMeteor_ = held.meteor.number;
    lastFound_ = "cannot be checked: " + outcome.reason;
    lastAt_ = LocalTimeText(station_.Now());
    if (told_.First("unseen " + std::string(CheckFailureWord(outcome.failure)), held.night))
      station_.ReportFailure("the upload check cannot see the upload server: " + outcome.reason +
                             ". Publishing waits for the check of " + name +
                             ", which is made again at each upload tick");
  }
  serverHold_ = hold;
}

void UploadCheckTracker::RememberImage(const std::string& meteorKey, const ServerImage& image) {
  if (!image.time.empty()) lastImageTime_ = image.time;
  if (image.digest.empty()) return;
  lastImageDigest_ = image.digest;
  lastImageMeteor_ = meteorKey;
}

void UploadCheckTracker::RememberLast(std::string meteor, std::string found, std::string at) {
  lastMeteor_ = std::move(meteor);
  lastFound_ = std::move(found);
  lastAt_ = std::move(at);
}

void UploadCheckTracker::FillHealth(StationHealth& health) const {
  health.lastCheckMeteor = lastMeteor_;
  health.lastCheckOutcome = lastFound_;
  health.lastCheckAt = lastAt_;
}

}  // namespace vantrel
