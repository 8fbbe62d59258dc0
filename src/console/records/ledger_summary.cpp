/*
 * Replays a night's ledger in order and rebuilds what the station knew when it stopped. Add takes
 * one entry at a time: an intent opens a publication, a launch or failure closes that intent, and
 * an end or a check closes what the launch left open. Checked turns a check's words into debts and
 * misses. Facts about one meteor gather in its Known entry, and Finish turns these and the steps
 * still open into the summary, so it must come last.
 */
#include "console/records/ledger_summary.h"

#include <algorithm>
#include <utility>

#include "console/records/server_fault_words.h"
#include "publish/upload_script.h"

namespace vantrel {
namespace {

// A check that found no connection to the server, or no login, blames the
// server, not the meteor (as the ledgers of earlier versions keep it).
bool BlamesTheServer(std::string_view found) {
  // The colon and space belong to the prefix: a bare "not on the server" gives no reason and so
  // does not blame the server.
  constexpr std::string_view kMissing = "not on the server: ";
  return found.starts_with(kMissing) && ServerFaultOf(found.substr(kMissing.size()));
}

}  // namespace

// Makes an empty entry for a key not seen before. The kept iterator stays good because inserting
// into a std::map does not invalidate iterators.
LedgerSummarizer::Known& LedgerSummarizer::Meteor(const std::string& key) {
  if (last_ == meteors_.end() || last_->first != key) last_ = meteors_.try_emplace(key).first;
  return last_->second;
}

// The meteor owes nothing (any more).
void LedgerSummarizer::Forgive(const std::string& key) {
  std::erase_if(summary_.owed, [&](const auto& owed) { return LedgerKey(owed.meteor) == key; });
}

// A meteor without an intent in the ledger is not known whole, so it cannot be owed. Forgiving
// first keeps one debt for each meteor, with the newest reason, and moves it to the end of the
// list.
void LedgerSummarizer::Owe(const std::string& key, const std::string& reason) {
  const Known& known = Meteor(key);
  if (!known.intended) return;
  Forgive(key);
  summary_.owed.push_back({*known.intended, reason});
}

void LedgerSummarizer::Add(const LedgerEntry& entry) {
  LedgerSummary& summary = summary_;
  const std::string key = LedgerKey(entry.meteor);
  switch (entry.step) {
    case LedgerStep::kIntended: {
      Known& known = Meteor(key);
      // Publishing a meteor again does not move the last number back: after intents for 57, 58 and
      // 57 again, it is still 58.
      if (!known.intended) {
        known.intended = entry.meteor;
        summary.lastNumber = entry.meteor.number;
        summary.lastTimeDigits = entry.meteor.timeDigits;
        summary.meteorLines.push_back(MeteorLine(entry.meteor));
      }
      // The entries kept from step to step are assigned, not made anew: a
      // long ledger is read without allocations for each of its meteors.
      summary.intendedTimes[entry.meteor.number] = entry.meteor.timeDigits;
      intent_ = entry;
      hasIntent_ = true;
      summary.lastIntentSpan = ParseIntentDetail(entry.detail).span;
      Forgive(key);
      // A new intent ends the interest in the launch before it: a later end or check of that one
      // finds nothing open to close.
      hasLaunch_ = hasUnchecked_ = false;
      break;
    }
    case LedgerStep::kLaunched: {
      Known& known = Meteor(key);
      ListUpload(known);
      // Only the first launch can give the meteor's first start. If its detail holds no time, a
      // later launch does not fill the gap.
      if (!known.sent) {
        known.sent = true;
        if (const auto started = ParseLaunchDetail(entry.detail).started)
          summary.firstLaunches.push_back({entry.meteor.timeDigits, *started});
      }
      if (const auto started = ParseLaunchDetail(entry.detail).started) {
        summary.lastUploadNumber = entry.meteor.number;
        summary.lastUploadStarted = LocalTimeText(*started);
      }
      // Remembers the count of typed numbers at this launch. Launched at 1 and followed by another
      // typed number, the meteor no longer matches the 2 that Finish compares with.
      known.sentAfterTyped = typed_;
      known.launchUnknown = entry.detail.starts_with(kLaunchNotKnown);
      summary.launchedTimes[entry.meteor.number] = entry.meteor.timeDigits;
      // The launch is kept only when it belongs to the open intent, whose whole meteor replaces
      // the one in the entry.
      if (hasIntent_ && LedgerKey(intent_.meteor) == key) {
        launch_ = entry;
        launch_.meteor = intent_.meteor;
        unchecked_ = intent_.meteor;
        hasLaunch_ = hasUnchecked_ = true;
      }
      hasIntent_ = false;
      break;
    }
    case LedgerStep::kEnded:
      if (hasLaunch_ && LedgerKey(launch_.meteor) == key) hasLaunch_ = false;
      break;
    case LedgerStep::kChecked:
      summary.lastCheckNumber = entry.meteor.number;
      summary.lastCheckFound = entry.detail;
      summary.lastCheckClock = entry.clock;
      // A detail that names an image is split: the plain words go to the last check, the image is
      // kept apart. A later check without an image leaves the earlier image standing.
      if (const auto image = ParseOnServerImage(entry.detail)) {
        summary.lastCheckFound = std::string(kOnServerDetail);
        summary.lastServerImage = *image;
        summary.lastServerImageMeteor = key;
      }
      if (hasUnchecked_ && LedgerKey(unchecked_) == key) hasUnchecked_ = false;
      Checked(entry, key, Meteor(key));
      break;
    case LedgerStep::kFailed:
      if (!entry.detail.starts_with(kAwaitsSnapshot)) ListUpload(Meteor(key));
      if (hasIntent_ && LedgerKey(intent_.meteor) == key) hasIntent_ = false;
      if (entry.detail.starts_with(kGivenUpDetail)) {
        // Leaves before Owe is reached: a given-up meteor must not be published again.
        Forgive(key);
        summary.misses.GiveUp(entry.meteor);
        summary.uploadLines.push_back(NoSnapshotLine(entry.meteor.timeDigits));
        break;
      }
      Owe(key, entry.detail);
      break;
    case LedgerStep::kTyped:
      summary.lastNumber = entry.meteor.number;
      summary.lastTimeDigits = entry.meteor.timeDigits;
      ++typed_;
      break;
  }
}

// A check's verdict, by the rules the station followed when it took it.
void LedgerSummarizer::Checked(const LedgerEntry& entry, const std::string& key, Known& known) {
  LedgerSummary& summary = summary_;
  const MeteorRecord& meteor = known.intended ? *known.intended : entry.meteor;
  const std::string& found = entry.detail;
  if (found.starts_with("on the server")) {
    known.onServer = true;
    Forgive(key);
    summary.misses.OnServer(meteor);
    return;
  }
  known.onServer = false;
  // A check without a verdict leaves the debts as they are, but the meteor no longer counts as
  // found on the server.
  if (!found.starts_with("not on the server")) {
    summary.misses.NotChecked();
    return;
  }
  Owe(key, found);
  // Read before it is cleared: the doubt about the launch counts for one missing verdict only,
  // until another launch sets it again.
  const bool launchUnknown = known.launchUnknown;
  known.launchUnknown = false;
  const UploadMisses::Outcome outcome =
      summary.misses.Missing(meteor, BlamesTheServer(found), launchUnknown);
  // The count can hand back another meteor, which then owes a publication for the same reason.
  if (outcome.givenBack) Owe(LedgerKey(*outcome.givenBack), found);
  if (outcome.cost == UploadMisses::Cost::kWaitsLonger)
    summary.uploadLines.push_back(WaitsLine(meteor.timeDigits, outcome.misses));
}

// The window lists an upload once its script is written: a meteor that only
// awaited its snapshot has none.
void LedgerSummarizer::ListUpload(Known& known) {
  if (known.uploadListed || !known.intended) return;
  known.uploadListed = true;
  summary_.uploadLines.push_back(UploadLine(known.intended->timeDigits));
}

LedgerSummary LedgerSummarizer::Finish() && {
  LedgerSummary& summary = summary_;
  // An intent still open here had neither launch nor failure recorded, yet its meteor is listed
  // among the uploads.
  if (hasIntent_) ListUpload(Meteor(LedgerKey(intent_.meteor)));
  if (hasIntent_) {
    summary.unfinished = intent_.meteor;
    summary.unfinishedWitness = ParseIntentDetail(intent_.detail).witness;
  }
  if (hasLaunch_) summary.lastLaunch = launch_;
  if (hasUnchecked_) summary.unchecked = unchecked_;
  for (auto& [key, known] : meteors_) {
    if (known.sent) summary.sent.insert(summary.sent.end(), key);
    if (known.sent && known.sentAfterTyped == typed_)
      summary.sentSinceTyped.insert(summary.sentSinceTyped.end(), key);
    if (known.onServer) summary.onServer.insert(summary.onServer.end(), key);
  }
  // Checked enters the debt before the miss is counted, so a meteor given up by that very count is
  // still in the list and is taken out here.
  std::erase_if(summary.owed, [&](const LedgerSummary::Owed& owed) {
    return summary.misses.GivenUp().count(LedgerKey(owed.meteor)) > 0;
  });
  return std::move(summary);
}

LedgerSummary SummarizeLedger(const std::vector<LedgerEntry>& entries) {
  LedgerSummarizer summarizer;
  for (const LedgerEntry& entry : entries) summarizer.Add(entry);
  return std::move(summarizer).Finish();
}

LedgerSummary SummarizeLedgerText(std::string_view text) {
  LedgerSummarizer summarizer;
  // A damaged line is noted by its number and the reading goes on, so the entries after it still
  // count.
  ForEachLedgerEntry(
      text, [&](const LedgerEntry& entry) { summarizer.Add(entry); },
      [&](std::size_t line) { summarizer.Damaged(line); });
  return std::move(summarizer).Finish();
}

}  // namespace vantrel
