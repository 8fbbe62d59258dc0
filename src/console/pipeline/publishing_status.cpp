/*
 * Turns the publisher's records into texts for the station window and figures for the station
 * health. ShowRetries, ShowGivenUp and PublishingFacts::Waiting each set their own part of the
 * status line, and clear it with an empty text when there is nothing to tell. PublishingFacts also
 * keeps the last backlog, upload and hold reason it was given, and Fill joins these with the
 * night's progress. Fill therefore shows the backlog as of the last Waiting call, not a fresh
 * count.
 */
#include "console/pipeline/publishing_status.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vantrel {

void ShowRetries(PublisherWindow& window, const PublicationRetries& retries) {
  const WaitingMeteor* oldest = retries.Oldest();
  std::string text;
  if (oldest) {
    text = MeteorName(oldest->meteor) + " waits to be published again: " + oldest->reason;
    if (retries.Size() > 1) text += " (and " + std::to_string(retries.Size() - 1) + " more)";
  }
  window.SetStatus(StationStatus::kRetries, text);
}

void ShowGivenUp(PublisherWindow& window, const UploadMisses& misses) {
  std::string numbers;
  // Keys read "number timeDigits", so the text before the first space is the meteor number: "5
  // 213000" gives "5".
  for (const std::string& key : misses.GivenUp())
    numbers += (numbers.empty() ? "" : ", ") + key.substr(0, key.find(' '));
  window.SetStatus(StationStatus::kGivenUp,
                   misses.GivenUp().empty() ? ""
                   : misses.GivenUp().size() == 1
                       ? "meteor " + numbers + " given up, its snapshot missing"
                       : "meteors " + numbers + " given up, their snapshots missing");
}

void PublishingFacts::Waiting(PublisherWindow& window, std::size_t count,
                              const std::string& oldestNumber, const std::string& oldestTime,
                              const UploadDelays& delays) {
  backlog_ = count;
  // With a count of 0 the number and time passed in are dropped, so that Fill never names an
  // oldest meteor when none waits.
  oldestWaiting_ = count > 0 ? oldestTime : "";
  oldestWaitingNumber_ = count > 0 ? oldestNumber : "";
  const std::string oldest = "meteor " + oldestNumber + " of " + oldestTime;
  std::string text;
  if (count == 1) text = "1 meteor waits, " + oldest;
  if (count > 1) text = std::to_string(count) + " meteors wait, the oldest " + oldest;
  if (count > 0) text += delays.Words();  // while meteors wait, how late the uploads are
  window.SetStatus(StationStatus::kBacklog, text);
}

void PublishingFacts::Uploaded(const std::string& number, const std::string& at) {
  lastUploadMeteor_ = number;
  lastUploadAt_ = at;
}

void PublishingFacts::Fill(StationHealth& health, const NightProgress& progress,
                           const std::map<std::string, std::string>* launched, bool verifyUpload,
                           const std::string& serverHold) const {
  health.published = launched ? launched->size() : progress.published.size();
  // Of those, the ones no check has found on the server (the operator's
  // Edit13 may have dropped some from what counts as published).
  std::size_t found = 0;
  if (launched) {
    for (const auto& [number, timeDigits] : *launched)
      found += progress.onServer.count(number + " " + timeDigits);
  } else {
    for (const std::string& key : progress.published) found += progress.onServer.count(key);
  }
  health.onServer = progress.onServer.size();
  // The counts are unsigned, so each share is capped by what the earlier ones leave, or the
  // subtractions below could wrap. With 10 published, 7 found and 4 given up, givenUp becomes 3
  // and nothing is left for the other two shares.
  health.givenUp = std::min(progress.misses.GivenUp().size(), health.published - found);
  // A published meteor that waits to be published again was found missing.
  for (const WaitingMeteor& again : progress.retries.All()) {
    const std::string key = LedgerKey(again.meteor);
    // The time must match as well as the number, so another meteor under the same number does not
    // count as published.
    const bool published = launched ? launched->count(again.meteor.number) > 0 &&
                                           launched->at(again.meteor.number) == again.meteor.timeDigits
                                     : progress.published.count(key) > 0;
    // This adds to the value the caller passed in, so notOnServer has to start at zero.
    if (published && !progress.onServer.count(key)) ++health.notOnServer;
  }
  health.notOnServer = std::min(health.notOnServer, health.published - found - health.givenUp);
  // The remainder: 10 published, 6 found, 1 given up and 2 not on the server leave 1 not checked.
  health.notChecked =
      verifyUpload ? health.published - found - health.givenUp - health.notOnServer : 0;
  health.waiting = backlog_ + progress.retries.Size();
  // Without a summary the delay fields stay as the caller passed them.
  if (const auto summary = progress.delays.Summary()) {
    health.delayMeteors = progress.delays.Count();
    health.delayMedianSeconds = static_cast<std::size_t>(summary->medianSeconds);
    health.delayWorstSeconds = static_cast<std::size_t>(summary->worstSeconds);
  }
  // A meteor to publish again is older than any new one of the log.
  if (const WaitingMeteor* again = progress.retries.Oldest()) {
    health.oldestWaitingMeteor = again->meteor.number;
    health.oldestWaiting = again->meteor.timeText.substr(0, 8);
  } else {
    health.oldestWaitingMeteor = oldestWaitingNumber_;
    health.oldestWaiting = oldestWaiting_;
  }
  health.lastUploadMeteor = lastUploadMeteor_;
  health.lastUploadAt = lastUploadAt_;
  // The first reason that applies wins: the publisher's own hold, then the server's fault, then
  // uploads failing for every meteor.
  health.publishingHeld = !held_.empty()        ? held_
                          : !serverHold.empty() ? serverHold
                          : progress.misses.UploadsFail()
                              ? "the uploads reach the server for no meteor"
                              : "";
}

}  // namespace vantrel
