#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/records/publication_ledger.h"
#include "console/records/upload_misses.h"
#include "meteorlog/meteor_record.h"
#include "platform/local_time.h"

namespace vantrel {

// What a night's ledger tells of its publications: all that a restarted
// station goes on from.
struct LedgerSummary {
  // Meteors whose upload script started, or that count as sent.
  MeteorKeys sent;
  // Of those, the ones sent since the operator last typed into Edit13, whose
  // word on the last meteor published wins over what was sent before.
  MeteorKeys sentSinceTyped;
  // Edit13 as the night left it: the number last typed into it, or the
  // number of the last meteor intended for the first time after that (with
  // its time digits). Empty when the ledger holds neither.
  std::string lastNumber, lastTimeDigits;
  // The last publication, when its script was never recorded as started or
  // as failed: a station stopped between the intent and the record of the launch.
  std::optional<MeteorRecord> unfinished;
  std::string unfinishedWitness;  // what the launcher gave to find its script
  // The night's span in the last publication's snippet, when its intent
  // holds it: what its upload check compares with.
  std::string lastIntentSpan;
  // The last publication's script, started and not recorded as ended (its
  // meteor whole, from the intent).
  std::optional<LedgerEntry> lastLaunch;
  // The meteor of the last publication's script, whole, when no check of it
  // was recorded.
  std::optional<MeteorRecord> unchecked;
  // The meteors that owe a publication: the last check of their upload found
  // them not on the server, or their publication failed, and none was
  // intended since; whole, from their intent, in the order they came to owe it.
  struct Owed {
    MeteorRecord meteor;
    std::string reason;
    bool operator==(const Owed&) const = default;
  };
  std::vector<Owed> owed;
  // What the checks found missing, counted as the station counted it: each
  // meteor's misses on its own account, the meteors given up after their
  // last try (never owed), the last miss, and whether the uploads fail for
  // every meteor.
  UploadMisses misses;
  // Meteors whose last check found them on the server (LedgerKey).
  MeteorKeys onServer;
  // Each meteor's first upload: its time digits and when its script started.
  struct Launch {
    std::string timeDigits;
    LocalTime started;
  };
  std::vector<Launch> firstLaunches;
  // The time digits of the meteor last launched under each number, and of
  // the one last intended (launched or not) under each.
  std::map<std::string, std::string> launchedTimes, intendedTimes;
  // The window's lists as the night left them: each meteor published, once,
  // in the order it was first intended, with its upload line; then a line for
  // each meteor given up.
  std::vector<std::string> meteorLines, uploadLines;
  // The last upload script started (its meteor's number and when), and the
  // last check (its meteor's number, what it found, and the ledger's clock).
  std::string lastUploadNumber, lastUploadStarted;
  std::string lastCheckNumber, lastCheckFound, lastCheckClock;
  // The image that the last check to find a meteor on the server found
  // there, and that meteor (LedgerKey).
  ServerImage lastServerImage;
  std::string lastServerImageMeteor;
  // The lines (from 1) that could not be read, which are skipped.
  std::vector<std::size_t> damagedLines;
};

// Reads a ledger's steps one at a time, keeping only what the summary needs.
class LedgerSummarizer {
 public:
  void Add(const LedgerEntry& entry);
  void Damaged(std::size_t line) { summary_.damagedLines.push_back(line); }
  LedgerSummary Finish() &&;

 private:
  // What the steps so far tell of one meteor.
  struct Known {
    std::optional<MeteorRecord> intended;  // whole, from its first intent
    bool sent = false;
    std::size_t sentAfterTyped = 0;  // how many numbers were typed before its last launch
    bool onServer = false;
    bool launchUnknown = false;  // launched, not known to have started
    bool uploadListed = false;   // its upload line is among the window's
  };
  // The upload line of the meteor intended last, unless it only awaited its snapshot.
  void ListUpload(Known& known);
  // The meteor named by `key`; a ledger's steps of one meteor follow each
  // other, so the last one asked for is kept at hand.
  Known& Meteor(const std::string& key);
  void Owe(const std::string& key, const std::string& reason);
  void Forgive(const std::string& key);

  void Checked(const LedgerEntry& entry, const std::string& key, Known& known);

  LedgerSummary summary_;
  LedgerEntry intent_;  // the last intent, while no launch or failure followed it
  bool hasIntent_ = false;
  LedgerEntry launch_;  // the last launch, with its intent's meteor, until it ended
  bool hasLaunch_ = false;
  MeteorRecord unchecked_;  // the meteor of the last launch, until it was checked
  bool hasUnchecked_ = false;
  std::map<std::string, Known> meteors_;
  std::map<std::string, Known>::iterator last_ = meteors_.end();
  std::size_t typed_ = 0;  // how many numbers were typed into Edit13
};

LedgerSummary SummarizeLedger(const std::vector<LedgerEntry>& entries);
// The ledger's text in one pass, line by line: a last line without its end
// was cut short and counts as damaged.
LedgerSummary SummarizeLedgerText(std::string_view text);

}  // namespace vantrel
