#include "console/pipeline/log_cursor.h"

#include <utility>
#include <vector>

#include "console/file_errors.h"
#include "console/station_paths.h"
#include "meteorlog/read_metrec_log.h"
#include "platform/file_system.h"
#include "platform/text/conversion.h"
#include "platform/text/shown_text.h"
#include "platform/text_file.h"

namespace vantrel {

// What one reading of the log copy found.
struct LogCursor::Scan {
  std::optional<MeteorFirstLine> first;
  MeteorSecondLine second;
  LaterEntries later;  // entries after the one found, above its number
  bool holdsLastPublished = false;
  // An entry numbered as a meteor published tonight, with another time.
  bool holdsAnotherMeteorsNumber = false;
  bool anyEntry = false;
  bool ctrlZ = false;
  // The entries passed over before the one found, in the copy's order: the
  // number, the time digits, and whether it was sent (or given up).
  struct Passed {
    std::string number, timeDigits;
    bool sent = false;
  };
  std::vector<Passed> passed;
};

LogCursor::LogCursor(FileSystem& fileSystem, const StationSettings& settings,
                     PublisherWindow& window, StationActions& actions)
    : fileSystem_(fileSystem), settings_(settings), window_(window), actions_(actions) {}

void LogCursor::Clear() {
  GoOnAfter("0", "");
  launched_.clear();
  handedOut_.clear();
  heldCutShort_.reset();
}

void LogCursor::GoOnAfter(const std::string& number, const std::string& timeDigits) {
  lastNumber_ = number;
  lastTimeDigits_ = timeDigits;
  heldCutShort_.reset();
  window_.ShowLastNumber(number);
}

std::string LogCursor::TimeDigitsOf(const std::string& number) {
  std::string digits;
  try {
    TextReader log(fileSystem_, fileSystem_.HostPath(kMeteorLogCopy), kLogCopyLimit, kMeteorLogCopy,
                   kLogCopyKind);
    FindNextMeteor(log, [&](const std::string& entry, std::string_view line) {
      if (entry == number) digits = EntryTimeDigits(line);
      return false;
    });
  } catch (const std::exception&) {
    digits.clear();
  }
  return digits;
}

bool LogCursor::Launched(const MeteorRecord& meteor) {
  const auto [before, first] = launched_.try_emplace(meteor.number, meteor.timeDigits);
  if (first) return true;
  if (before->second == meteor.timeDigits) return false;
  before->second = meteor.timeDigits;
  return true;
}

void LogCursor::LaunchedBefore(std::map<std::string, std::string> launched,
                               std::map<std::string, std::string> handedOut) {
  // The ledger's word wins over what this run knew under the same number.
  handedOut.merge(handedOut_);
  handedOut_ = std::move(handedOut);
  launched.merge(launched_);
  launched_ = std::move(launched);
}

void LogCursor::PassedOver(const MeteorRecord& meteor) {
  const auto number = TryStrToInt(meteor.number);
  const auto last = TryStrToInt(lastNumber_);
  if (!number || (last && *number <= *last)) return;
  GoOnAfter(meteor.number, meteor.timeDigits);
}

LogCursor::Next LogCursor::FindNext(bool copyWhole, const MeteorKeys& sent,
                                    const MeteorKeys& givenUp) {
  Scan scan;
  try {
    scan = ScanCopy(&sent, &givenUp);
  } catch (const FileTooLarge& refused) {
    // Told once while it lasts; nothing waits that can be read.
    if (tooLarge_.empty()) actions_.ReportFailure(refused.what());
    tooLarge_ = refused.what();
    return {};
  }
  if (!tooLarge_.empty()) {
    actions_.Note(std::string(kMeteorLogCopy) + " is a night's log again: publishing goes on");
    tooLarge_.clear();
  }
  if (LogWasRestarted(scan, copyWhole)) scan = ScanCopy(&sent, &givenUp);
  // The entries that the ledger counts as sent tonight (a night begun again
  // by a restart without Resume, or a date typed into Edit2), and those
  // given up tonight (their snapshots never came), told so already: passed
  // over in the same pass.
  std::string firstSkipped, lastSkipped;
  for (const Scan::Passed& passed : scan.passed) {
    GoOnAfter(passed.number, passed.timeDigits);
    if (!passed.sent) continue;
    launched_[passed.number] = passed.timeDigits;
    if (firstSkipped.empty()) firstSkipped = passed.number;
    lastSkipped = passed.number;
  }
  if (!firstSkipped.empty())
    actions_.Note((firstSkipped == lastSkipped
                       ? "meteor " + firstSkipped + " is"
                       : "meteors " + firstSkipped + " to " + lastSkipped + " are") +
                  " sent already tonight (the night's ledger): not published again");
  Next next;
  if (!scan.first) {
    heldCutShort_.reset();
    return next;
  }
  const MeteorFirstLine& first = *scan.first;
  if (HoldCutShort(first, scan.second, copyWhole)) {
    next.waiting = scan.later.count + 1;
    next.oldestNumber = first.number;
    next.oldestTime = std::string(Copy(first.line, 1, 8));
    return next;
  }
  next.waiting = scan.later.count;
  next.oldestNumber = scan.later.firstNumber;
  next.oldestTime = scan.later.firstTime;
  // Edit13 goes on before the entry is read: one whose fields cannot be
  // read is passed over at the next tick.
  GoOnAfter(first.number, "");
  next.meteor = ParseMeteorEntry(first.number, first.line, scan.second.line);
  handedOut_[next.meteor->number] = next.meteor->timeDigits;
  lastTimeDigits_ = next.meteor->timeDigits;
  return next;
}

LogCursor::Next LogCursor::Waiting() {
  Next next;
  try {
    const Scan scan = ScanCopy();
    if (!scan.first) return next;
    next.waiting = scan.later.count + 1;
    next.oldestNumber = scan.first->number;
    next.oldestTime = std::string(Copy(scan.first->line, 1, 8));
  } catch (const std::exception&) {
    // The copy cannot be read now: the tick that publishes tells why.
  }
  return next;
}

// An entry cut short by the end of the copy waits one tick; cut at the same
// place again, it is published as it stands.
bool LogCursor::HoldCutShort(const MeteorFirstLine& first, const MeteorSecondLine& second,
                             bool copyWhole) {
  if (!second.cutShort) {
    heldCutShort_.reset();
    return false;
  }
  // A copy still being written ends anywhere: its entries wait until whole.
  if (!copyWhole) return true;
  if (heldCutShort_ && heldCutShort_->number == first.number &&
      heldCutShort_->firstLine == first.line && heldCutShort_->secondLine == second.line) {
    heldCutShort_.reset();
    actions_.Note("meteor " + first.number +
                  " is published as the log copy holds it: its entry ended at the "
                  "same place at two ticks running");
    return false;
  }
  heldCutShort_ = CutShortEntry{first.number, first.line, second.line};
  return true;
}

LogCursor::Scan LogCursor::ScanCopy(const MeteorKeys* sent, const MeteorKeys* givenUp) {
  Scan scan;
  AboutFile(kMeteorLogCopy, [&] {
    TextReader log(fileSystem_, fileSystem_.HostPath(kMeteorLogCopy), kLogCopyLimit, kMeteorLogCopy,
                   kLogCopyKind);
    // Nothing changes the last number while the log is read: it is converted once, at
    // the first entry, as a failure there must end the tick at that line.
    std::optional<std::int32_t> lastNumber;
    scan.first = FindNextMeteor(log, [&](const std::string& number, std::string_view line) {
      if (!lastNumber) lastNumber = StrToInt(lastNumber_);
      // One entry whose number cannot be read must not stop the night: it is
      // skipped, told once a night, and the meteors after it are published.
      const auto value = TryStrToInt(number);
      if (!value) {
        if (told_.First("unreadable number " + std::string(line), window_.Night()))
          actions_.ReportFailure(std::string(kMeteorLogCopy) + ": the entry \"" +
                                 ShownText(line, 120) + "\" has the number '" + ShownText(number) +
                                 "', which is not a whole number of 32 bits; it is skipped");
        return false;
      }
      const bool isNew = *lastNumber < *value;
      scan.anyEntry = true;
      const std::string timeDigits = EntryTimeDigits(line);
      if (isNew && sent && givenUp) {
        const std::string key = number + " " + timeDigits;
        const bool wasSent = sent->count(key) > 0;
        if (wasSent || givenUp->count(key) > 0) {
          scan.passed.push_back({number, timeDigits, wasSent});
          *lastNumber = *value;
          return false;
        }
      }
      if (number == lastNumber_ && !lastTimeDigits_.empty() && timeDigits == lastTimeDigits_)
        scan.holdsLastPublished = true;
      for (const auto* known : {&launched_, &handedOut_}) {
        if (const auto published = known->find(number);
            published != known->end() && published->second != timeDigits)
          scan.holdsAnotherMeteorsNumber = true;
      }
      return isNew;
    });
    if (scan.first) {
      scan.second = ReadSecondLine(log, *scan.first);
      scan.later = CountEntriesAbove(log, StrToInt(scan.first->number));
    }
    // A stray Ctrl-Z ends the log as a text file: the entries after it are
    // never published. Told once per night.
    if (const auto offset = log.CtrlZWithTextAfter()) {
      scan.ctrlZ = true;
      if (told_.First("ctrl-z", window_.Night()))
        actions_.Note(std::string(kMeteorLogCopy) + " holds a Ctrl-Z byte (0x1A) at offset " +
                      std::to_string(*offset) +
                      ", which ends it: the entries after it are not read");
    }
  });
  return scan;
}

// MetRec restarted in the night numbers its new log from 1 again. Only a copy
// that cannot be the old log counts: one whose script has ended, that no
// longer holds the last meteor published, and that holds a meteor published
// tonight under its number at another time. A copy cut short anywhere, or
// still being written, is never taken for a restart.
bool LogCursor::LogWasRestarted(const Scan& scan, bool copyWhole) {
  if (!settings_.followLogRestart || !copyWhole || !scan.anyEntry ||
      !scan.holdsAnotherMeteorsNumber || scan.holdsLastPublished || scan.ctrlZ ||
      lastTimeDigits_.empty())
    return false;
  const std::string& d = lastTimeDigits_;
  actions_.Note("the meteor log was restarted: meteor " + lastNumber_ + " of " + d.substr(0, 2) +
                ":" + d.substr(2, 2) + ":" + d.substr(4, 2) +
                " is no longer in it; publishing from its first meteor");
  GoOnAfter("0", "");
  return true;
}

}  // namespace vantrel
