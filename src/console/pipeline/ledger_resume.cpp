#include "console/pipeline/ledger_resume.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "console/pipeline/publishing_status.h"
#include "console/station_paths.h"
#include "platform/local_time.h"
#include "platform/text/conversion.h"
#include "platform/text/shown_text.h"
#include "publish/web_snippet.h"

namespace vantrel {
namespace {

// "YYYY-MM-DD hh:mm:ss" of a ledger's clock in the night YYYYMMDD: its
// evening, or before noon the morning after.
std::string NightMomentText(const std::string& night, const std::string& clock) {
  const auto field = [](const std::string& text, std::size_t at, std::size_t size) {
    return static_cast<int>(DecimalDigits(std::string_view(text).substr(at, size)).value_or(0));
  };
  if (night.size() != 8 || clock.size() != 8) return "";
  const LocalTime moment = FromCivil(field(night, 0, 4), field(night, 4, 2), field(night, 6, 2),
                                     field(clock, 0, 2), field(clock, 3, 2), field(clock, 6, 2));
  return LocalTimeText(field(clock, 0, 2) < 12 ? AddDays(moment, 1) : moment);
}

}  // namespace

LedgerResume::LedgerResume(StationClock& clock, Launcher& launcher, bool resume,
                           StationActions& actions, PublisherWindow& window, Parts parts)
    : clock_(clock),
      launcher_(launcher),
      resume_(resume),
      actions_(actions),
      window_(window),
      parts_(parts) {}

// A meteor that a check found missing just before the station stopped is
// published again, and one published again since is not.
void LedgerResume::Owe(const std::string& night, const LedgerSummary& summary) {
  NightProgress& progress = parts_.progress;
  progress.misses = summary.misses;
  ShowGivenUp(window_, progress.misses);
  std::vector<std::string> leftOut;
  for (const LedgerSummary::Owed& meteor : summary.owed) {
    if (progress.retries.Holds(meteor.meteor)) continue;
    if (const auto dropped = progress.retries.Add(meteor.meteor, ShownText(meteor.reason), 0))
      leftOut.push_back(dropped->meteor.number);
  }
  if (!leftOut.empty()) {
    std::string numbers;
    for (const std::string& number : leftOut) numbers += (numbers.empty() ? "" : ", ") + number;
    actions_.Note(std::to_string(leftOut.size()) + " of the meteors that the ledger " +
                  LedgerPath(night) + " owes a publication are left out, as at most " +
                  std::to_string(PublicationRetries::kCapacity) +
                  " wait to be published again: the oldest, meteors " + numbers);
  }
  ShowRetries(window_, progress.retries);
}

// With Resume, Edit13 is as the night left it: the last number typed into it,
// or the last meteor published after that.
void LedgerResume::Resume(const std::string& night, const LedgerSummary& summary) {
  NightProgress& progress = parts_.progress;
  if (!resume_ || summary.lastNumber.empty()) return;
  parts_.cursor.GoOnAfter(summary.lastNumber, summary.lastTimeDigits);
  const std::size_t waiting = progress.retries.Size();
  actions_.Note("resuming night " + night +
                (summary.lastNumber == "0" ? std::string(": no meteor was published yet")
                                           : " after meteor " + summary.lastNumber) +
                (waiting == 0 ? std::string()
                 : waiting == 1
                     ? std::string("; 1 meteor waits to be published again")
                     : "; " + std::to_string(waiting) + " meteors wait to be published again"));
}

// Finishes what the ledger says was under way when the station stopped,
// by the plan made from it and from what the station finds.
void LedgerResume::Recover(const std::string& night, const LedgerSummary& summary) {
  RecoveryFacts facts;
  facts.checks = parts_.checks.Checks();
  facts.checkPending = parts_.checks.Pending();
  LaunchId found = parts_.script.Id();
  LaunchedProcess last;
  if (summary.lastLaunch) {
    last = ParseLaunchDetail(summary.lastLaunch->detail);
    facts.lastLaunchKnown = parts_.script.Knows(summary.lastLaunch->meteor);
    if (!facts.lastLaunchKnown && last.processId)
      found = launcher_.Follow(static_cast<std::int64_t>(*last.processId), kUploadScript);
    if (!facts.lastLaunchKnown && found == 0) found = launcher_.FindRunning(kUploadScript);
  }
  if (summary.unfinished && found == 0)
    found = launcher_.FindRunning(kUploadScript, summary.unfinishedWitness);
  facts.scriptRuns = found != 0;
  facts.scriptRanForIntent =
      summary.unfinished && !facts.scriptRuns && parts_.script.RanFor(*summary.unfinished);
  const RecoveryPlan plan = PlanRecovery(summary, facts);

  // An upload script that outlived the station's last run: the next
  // publication waits for it, as for one started in this run.
  if (plan.lastLaunch == RecoveryPlan::LastLaunch::kWaitForIt) {
    parts_.script.Follow(found, last.started.value_or(clock_.Now()));
    actions_.Note(last.processId && last.started
                      ? std::string("the upload script ") + kUploadScript + " started at " +
                            ClockText(*last.started) + " before the restart still runs (process " +
                            std::to_string(*last.processId) + "); publishing waits for it"
                      : "the upload script for " + MeteorName(summary.lastLaunch->meteor) +
                            " still runs after the restart; publishing waits for it");
  } else if (plan.lastLaunch == RecoveryPlan::LastLaunch::kEndedWhileStopped) {
    // Kept, so that the next restart does not tell it again. Where the
    // upload is checked, the check tells whether it is on the server, and
    // a check made before the stop has told already.
    parts_.recorder.Record(night, LedgerStep::kEnded, summary.lastLaunch->meteor,
                           "while the station was stopped");
    if (!facts.checks)
      actions_.Note("the upload script for " + MeteorName(summary.lastLaunch->meteor) +
                    " ended while the station was stopped; the meteor counts as sent");
  }
  if (summary.lastLaunch) parts_.script.Remember(summary.lastLaunch->meteor, night);
  if (plan.intent != RecoveryPlan::Intent::kNone)
    FinishIntent(night, *summary.unfinished, plan.intent, found);
  if (plan.check) {
    // The snippet as it was written: the window may not show the night's span yet.
    parts_.checks.Expect(
        *plan.check, night,
        summary.lastIntentSpan.empty() ? "" : WebSnippetText(*plan.check, summary.lastIntentSpan),
        plan.checkBeganUtc, plan.checkLaunchUnknown);
    if (!plan.checkLaunchUnknown)
      actions_.Note("the upload of " + MeteorName(*plan.check) +
                    " was not checked before the restart; it is checked once its script has ended");
  }
}

void LedgerResume::ShowAsLeft(const std::string& night) {
  if (!resume_ || !parts_.recorder.Kept()) return;
  std::optional<std::string> text;
  try {
    text = parts_.recorder.ReadText(night);
  } catch (const std::exception&) {
    return;  // told at the first check tick, which reads it again
  }
  if (!text) return;
  const LedgerSummary summary = SummarizeLedgerText(*text);
  for (const std::string& line : summary.meteorLines) window_.ListMeteor(line);
  for (const std::string& line : summary.uploadLines) window_.ListUpload(line);
  if (!summary.lastNumber.empty())
    parts_.cursor.GoOnAfter(summary.lastNumber, summary.lastTimeDigits);
}

std::string LedgerResume::GoOn(const std::string& night) {
  NightProgress& progress = parts_.progress;
  progress.sent.clear();
  progress.published.clear();
  if (!parts_.recorder.Kept()) return "";
  const std::string path = LedgerPath(night);
  std::optional<std::string> text;
  try {
    text = parts_.recorder.ReadText(night);
  } catch (const std::exception& error) {
    // Held by a backup or a virus scanner: read again at the next tick.
    return path + " cannot be read (" + error.what() + "): it holds what was published tonight";
  }
  if (!text) return "";
  LedgerSummary summary = SummarizeLedgerText(*text);
  text.reset();
  if (!summary.damagedLines.empty()) {
    std::string lines;
    for (const std::size_t line : summary.damagedLines)
      lines += (lines.empty() ? "" : ", ") + std::to_string(line);
    actions_.Note("the ledger " + path + " has lines that cannot be read (" + lines +
                  "); they are skipped");
  }
  progress.published = summary.sent;
  progress.sent = std::move(resume_ ? summary.sentSinceTyped : summary.sent);
  progress.onServer = std::move(summary.onServer);
  Owe(night, summary);
  Resume(night, summary);
  for (const std::string& line : summary.meteorLines) window_.ListMeteor(line);
  for (const std::string& line : summary.uploadLines) window_.ListUpload(line);
  progress.delays.Clear();
  for (const LedgerSummary::Launch& launch : summary.firstLaunches)
    progress.delays.Launched(night, launch.timeDigits, launch.started);
  parts_.cursor.LaunchedBefore(std::move(summary.launchedTimes), std::move(summary.intendedTimes));
  // What a look from outside reads of the last upload and check outlasts a restart.
  if (!summary.lastUploadNumber.empty())
    parts_.facts.Uploaded(summary.lastUploadNumber, summary.lastUploadStarted);
  if (!summary.lastCheckNumber.empty())
    parts_.checks.RememberLast(summary.lastCheckNumber, summary.lastCheckFound,
                               NightMomentText(night, summary.lastCheckClock));
  if (!summary.lastServerImageMeteor.empty())
    parts_.checks.RememberImage(summary.lastServerImageMeteor, summary.lastServerImage);
  Recover(night, summary);
  return "";
}

// The station stopped between the intent and the record of the launch.
void LedgerResume::FinishIntent(const std::string& night, const MeteorRecord& meteor,
                                RecoveryPlan::Intent intent, LaunchId running) {
  NightProgress& progress = parts_.progress;
  using Intent = RecoveryPlan::Intent;
  const std::string name = MeteorName(meteor);
  const std::string key = LedgerKey(meteor);
  const auto countedAsSent = [&](const std::string& note) {
    progress.sent.insert(key);
    progress.published.insert(key);
    // Known as launched under its number, as a launch the ledger held: a new
    // log of MetRec's tells itself by another meteor under that number.
    parts_.cursor.Launched(meteor);
    actions_.Note(note);
  };
  const auto launched = [&](const std::string& detail) {
    parts_.recorder.Record(night, LedgerStep::kLaunched, meteor, detail);
  };
  if (intent == Intent::kScriptRuns) {
    parts_.script.FollowUnrecorded(running, meteor, night);
    return countedAsSent("the upload script for " + name +
                         " still runs, though the station stopped before it noted its start; "
                         "publishing waits for it");
  }
  if (intent == Intent::kCheckOnServer) {
    launched(std::string(kLaunchNotKnown) + ": the upload check tells");
    return countedAsSent("the station stopped before it noted whether the upload script for " +
                         name +
                         " started; the upload check tells whether it is on the server, and it "
                         "is published again, at no try's cost, if not");
  }
  if (intent == Intent::kScriptRan) {
    launched("counted as sent: its upload script ran before the restart");
    return countedAsSent(name +
                         " counts as sent: the station stopped before it noted the start "
                         "of its upload script, which has run and emptied the upload "
                         "folder");
  }
  const std::string reason = "the station stopped before its upload script started";
  parts_.recorder.Record(night, LedgerStep::kFailed, meteor, reason);
  bool waiting = false;
  for (const WaitingMeteor& each : progress.retries.All())
    waiting = waiting || LedgerKey(each.meteor) == key;
  if (!waiting) progress.retries.Add(meteor, reason, 0);
  parts_.cursor.PassedOver(meteor);
  actions_.Note(name + " was not sent when the station stopped; it is published at the next " +
                "upload tick");
  ShowRetries(window_, progress.retries);
}

}  // namespace vantrel
