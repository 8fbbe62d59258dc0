#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "console/pipeline/publisher_window.h"
#include "console/records/publication_ledger.h"
#include "console/station_actions.h"
#include "console/station_settings.h"
#include "console/told_once.h"
#include "meteorlog/meteor_record.h"
#include "meteorlog/meteor_scan.h"

namespace vantrel {

class FileSystem;

// Where the night's publishing stands in the log copy: the last meteor
// published (its owner; Edit13 shows it), and its time, the meteor published under each number,
// and an entry cut short that waits a tick. It finds the next meteor to
// publish, past the meteors sent already and after a log that MetRec began
// again.
class LogCursor {
 public:
  // All given live as long as the cursor.
  LogCursor(FileSystem& fileSystem, const StationSettings& settings, PublisherWindow& window,
            StationActions& actions);

  // What the log copy holds after Edit13.
  struct Next {
    // The meteor to publish now, Edit13 already set to it; none when none
    // is there or its entry waits for the next copy.
    std::optional<MeteorRecord> meteor;
    // The entries that wait after it (with it, when it waits), and the oldest.
    std::size_t waiting = 0;
    std::string oldestNumber, oldestTime;
  };
  // `copyWhole`: the log copy's script has ended. `sent`: the meteors that
  // the ledger counts as sent tonight (LedgerKey).
  Next FindNext(bool copyWhole, const MeteorKeys& sent, const MeteorKeys& givenUp = {});

  // What waits in the log copy after Edit13, taking nothing: while
  // publishing is held, a look from outside still counts it.
  Next Waiting();
  // A new night: nothing published.
  void Clear();
  // Goes on after `number` (shown in Edit13): as the operator typed it, as
  // the night's ledger left it, or as published.
  void GoOnAfter(const std::string& number, const std::string& timeDigits);
  // The time digits of the log copy's last entry under `number`; empty when
  // it holds none or cannot be read.
  std::string TimeDigitsOf(const std::string& number);
  // A meteor's upload script started. True the first time under its number
  // and time.
  bool Launched(const MeteorRecord& meteor);
  // Launched under their numbers, by the ledger: number → time digits; and
  // handed out to publish, launched or not.
  void LaunchedBefore(std::map<std::string, std::string> launched,
                      std::map<std::string, std::string> handedOut = {});
  // A meteor whose publication a stopped station left undone: Edit13 goes
  // on after it, for it is published again from the list of retries.
  void PassedOver(const MeteorRecord& meteor);
  // The meteors launched tonight: number → time digits.
  const std::map<std::string, std::string>& LaunchedTonight() const { return launched_; }

 private:
  struct Scan;
  struct CutShortEntry {
    std::string number, firstLine, secondLine;
  };
  // One pass over the copy; with `sent` and `givenUp`, the entries they
  // hold are passed over in it (see Scan::passed).
  Scan ScanCopy(const MeteorKeys* sent = nullptr, const MeteorKeys* givenUp = nullptr);
  bool LogWasRestarted(const Scan& scan, bool copyWhole);
  bool HoldCutShort(const MeteorFirstLine& first, const MeteorSecondLine& second, bool copyWhole);

  FileSystem& fileSystem_;
  const StationSettings& settings_;
  PublisherWindow& window_;
  StationActions& actions_;
  // The last meteor published, as Edit13 shows it (its text as typed, when
  // the operator typed it), and its entry's time when known.
  std::string lastNumber_, lastTimeDigits_;
  std::map<std::string, std::string> launched_;
  // Each meteor handed out to publish tonight, launched or not (one whose
  // snapshot never came): a new log tells itself by another under its number.
  std::map<std::string, std::string> handedOut_;
  std::optional<CutShortEntry> heldCutShort_;
  ToldOnce told_;
  std::string tooLarge_;  // why the copy was refused unread, while it is
};

}  // namespace vantrel
