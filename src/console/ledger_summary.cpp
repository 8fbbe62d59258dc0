/*
 * Replays ledger entries in order and builds from them the summary of what was sent, what is on
 * the server, what is owed and what was left unfinished. Parsed entries and raw text go through
 * the same summarizer; with text, damaged lines are handed to it as well. Order matters: an intent
 * stays open until a launch, its own failure or a newer intent, and later steps look up the record
 * that the first intent stored. Finishing settles what is still open and moves the summary out, so
 * it comes last.
 */
#include "console/ledger_summary.h"

#include <algorithm>
#include <utility>

#include "publish/upload_script.h"

namespace vantrel {
namespace {

// A check that found no connection to the server, or no login, blames the
// server, not the meteor (the station's own words for it).
bool BlamesTheServer(const std::string& found) {
  // Each phrase also begins with "not on the server", so Checked has already marked the meteor as
  // owed when it asks this.
  for (const char* server :
       {"not on the server: cannot connect to ", "not on the server: login refused by ",
        "not on the server: no answer from ", "not on the server: the upload server is still "})
    if (found.starts_with(server)) return true;
  return false;
}

}  // namespace

// The meteor owes nothing (any more).
void LedgerSummarizer::Forgive(const std::string& key) {
  std::erase_if(summary_.owed, [&](const auto& owed) { return LedgerKey(owed.meteor) == key; });
}

// A meteor that was never intended is ignored. Forgiving first keeps one debt per meteor: a new
// reason replaces the old one and moves the meteor to the end of the list.
void LedgerSummarizer::Owe(const std::string& key, const std::string& reason) {
  const auto meteor = intended_.find(key);
  if (meteor == intended_.end()) return;
  Forgive(key);
  summary_.owed.push_back({meteor->second, reason});
}

void LedgerSummarizer::Add(const LedgerEntry& entry) {
  LedgerSummary& summary = summary_;
  const std::string key = LedgerKey(entry.meteor);
  switch (entry.step) {
    case LedgerStep::kIntended:
      // Only the first intent of a key stores its record and adds its lines; a repeated one just
      // opens the intent again.
      if (intended_.try_emplace(key, entry.meteor).second) {
        summary.lastNumber = entry.meteor.number;
        summary.lastTimeDigits = entry.meteor.timeDigits;
        summary.meteorLines.push_back(MeteorLine(entry.meteor));
        summary.uploadLines.push_back(UploadLine(entry.meteor.timeDigits));
      }
      intent_ = entry;
      Forgive(key);
      summary.lastLaunch.reset();
      summary.unchecked.reset();
      break;
    case LedgerStep::kLaunched:
      // Only a key's first launch can give a start time; if its detail holds none, a later launch
      // does not fill it in.
      if (summary.sent.insert(key).second) {
        if (const auto started = ParseLaunchDetail(entry.detail).started)
          summary.firstLaunches.push_back({entry.meteor.timeDigits, *started});
      }
      summary.sentSinceTyped.insert(key);
      if (entry.detail.starts_with(kLaunchNotKnown))
        launchUnknown_.insert(key);
      else
        launchUnknown_.erase(key);
      summary.launchedTimes[entry.meteor.number] = entry.meteor.timeDigits;
      // A launch becomes the last, unchecked one only when it answers the open intent, and it then
      // carries the intent's record. Any launch closes the intent.
      if (intent_ && LedgerKey(intent_->meteor) == key) {
        summary.lastLaunch = entry;
        summary.lastLaunch->meteor = intent_->meteor;
        summary.unchecked = intent_->meteor;
      }
      intent_.reset();
      break;
    case LedgerStep::kEnded:
      if (summary.lastLaunch && LedgerKey(summary.lastLaunch->meteor) == key)
        summary.lastLaunch.reset();
      break;
    case LedgerStep::kChecked:
      if (summary.unchecked && LedgerKey(*summary.unchecked) == key) summary.unchecked.reset();
      Checked(entry);
      break;
    case LedgerStep::kFailed:
      if (intent_ && LedgerKey(intent_->meteor) == key) intent_.reset();
      Owe(key, entry.detail);
      break;
    case LedgerStep::kTyped:
      summary.lastNumber = entry.meteor.number;
      summary.lastTimeDigits.clear();
      summary.sentSinceTyped.clear();
      break;
  }
}

// A check's verdict, by the rules the station followed when it took it.
void LedgerSummarizer::Checked(const LedgerEntry& entry) {
  LedgerSummary& summary = summary_;
  const std::string key = LedgerKey(entry.meteor);
  const auto intended = intended_.find(key);
  const MeteorRecord& meteor = intended != intended_.end() ? intended->second : entry.meteor;
  const std::string& found = entry.detail;
  if (found.starts_with("on the server")) {
    summary.onServer.insert(key);
    Forgive(key);
    summary.misses.OnServer(meteor);
    return;
  }
  summary.onServer.erase(key);
  // Any other verdict takes the meteor off the server's set but adds neither a debt nor a miss.
  if (!found.starts_with("not on the server")) return;
  Owe(key, found);
  // Erasing uses the mark up: a second miss without another launch of unknown outcome is passed on
  // as false.
  const bool launchUnknown = launchUnknown_.erase(key) > 0;
  const UploadMisses::Outcome outcome =
      summary.misses.Missing(meteor, BlamesTheServer(found), launchUnknown);
  // One meteor's miss can give another back, which is then owed for the reason found here.
  if (outcome.givenBack) Owe(LedgerKey(*outcome.givenBack), found);
  if (outcome.cost == UploadMisses::Cost::kGivenUp)
    summary.uploadLines.push_back(GivenUpLine(meteor.timeDigits, outcome.misses));
}

LedgerSummary LedgerSummarizer::Finish() && {
  LedgerSummary& summary = summary_;
  if (intent_) {
    summary.unfinished = intent_->meteor;
    summary.unfinishedWitness = intent_->detail;
  }
  // Given-up meteors leave the debts only here, once every check has been counted.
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
  ForEachLedgerEntry(
      text, [&](const LedgerEntry& entry) { summarizer.Add(entry); },
      [&](std::size_t line) { summarizer.Damaged(line); });
  return std::move(summarizer).Finish();
}

}  // namespace vantrel
