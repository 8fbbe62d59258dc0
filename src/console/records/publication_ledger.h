#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "meteorlog/meteor_record.h"
#include "platform/local_time.h"

namespace vantrel {

class FileSystem;

// The steps of one publication of a meteor, in the order they happen.
enum class LedgerStep {
  kIntended,  // about to write the snippet and the script, and to launch it
  kLaunched,  // the script started (its process and its start)
  kEnded,     // the script ended
  kChecked,   // the upload check's outcome
  kFailed,    // the publication failed (why)
  kTyped,     // the operator typed the last meteor published into Edit13 (its number)
};

// One line of the ledger. An intent holds the whole meteor, so that a
// restarted station can publish it; the other steps name it by its number
// and time digits, and a number typed into Edit13 by the number alone.
struct LedgerEntry {
  std::string clock;  // hh:mm:ss
  LedgerStep step = LedgerStep::kIntended;
  MeteorRecord meteor;
  std::string detail;  // the process and its start, a check's outcome, a failure's reason

  bool operator==(const LedgerEntry&) const = default;
};

// A line of the ledger (no line end): tab-separated, clock, step and the
// meteor, then the detail; what came from outside is escaped.
std::string LedgerLineText(const LedgerEntry& entry);
std::optional<LedgerEntry> ParseLedgerLine(std::string_view line);

// What a ledger's text holds; the line numbers (from 1) of lines that could
// not be read, which are skipped.
struct LedgerContents {
  std::vector<LedgerEntry> entries;
  std::vector<std::size_t> damagedLines;
};
LedgerContents ParseLedger(std::string_view text);
// Each whole line of a ledger's text in one pass, as `ParseLedger` reads it,
// without keeping them: `entry` gets each record, `damaged` the number of
// each line that cannot be read.
void ForEachLedgerEntry(std::string_view text, const std::function<void(const LedgerEntry&)>& entry,
                        const std::function<void(std::size_t)>& damaged);

// The night's ledger as the station names it: C:\Vantrel\journal\YYYYMMDD.ledger.
std::string LedgerPath(const std::string& night);

// What a `launched` line's detail tells of the script's process: "process
// 1234, started YYYY-MM-DD hh:mm:ss, UT YYYYMMDDhhmmss" gives all three
// (a ledger of an earlier version has no UT); other details give what they hold.
struct LaunchedProcess {
  std::optional<std::uint64_t> processId;
  std::optional<LocalTime> started;
  std::string startedUtc;
};
LaunchedProcess ParseLaunchDetail(const std::string& detail);

// How a `launched` line begins for a script that a restart could not find:
// whether it ran is what the upload check tells.
inline constexpr std::string_view kLaunchNotKnown = "not known to have started before the restart";

// An intent's detail: what the launcher gave to find its script, and the
// night's span written into the meteor's snippet, which its upload check
// compares with whatever the window shows after a restart:
// "WITNESS; span 2026-12-14/15" ("span …" alone without a witness). A
// ledger of an earlier version holds the witness alone.
struct IntentDetail {
  std::string witness;
  std::string span;
};
std::string IntentDetailText(const IntentDetail& detail);
IntentDetail ParseIntentDetail(const std::string& text);

// A `checked` line's detail for a meteor found on the server: "on the
// server", then what the check read of its image, that a later check (after
// a restart too) knows this meteor's image from the next one's:
// "on the server; image DIGEST, written YYYYMMDDhhmmss" (either may be "-").
inline constexpr std::string_view kOnServerDetail = "on the server";
struct ServerImage {
  std::string digest;  // ImageDigest of its bytes; empty when not read back
  std::string time;    // by the server's clock (UT); empty when not told
};
std::string OnServerDetailText(const ServerImage& image);
// The image that an "on the server" detail names; nothing for another detail.
std::optional<ServerImage> ParseOnServerImage(const std::string& detail);

// How a `failed` line begins for a meteor given up: it is never published again.
inline constexpr std::string_view kGivenUpDetail = "given up: ";
// How a `failed` line begins for a meteor whose snapshot is not there yet:
// nothing of it was written or uploaded, and it is published once it is.
inline constexpr std::string_view kAwaitsSnapshot = "awaits its snapshot: ";

// "number hhmmss": names a meteor across the steps.
std::string LedgerKey(const MeteorRecord& meteor);
// Meteors by their LedgerKey.
using MeteorKeys = std::set<std::string>;

// The night's publications, one file per night in the journal folder
// (YYYYMMDD.ledger), each line on the disk itself before the step it records.
class PublicationLedger {
 public:
  explicit PublicationLedger(FileSystem& fileSystem) : fileSystem_(fileSystem) {}

  // Throws InOutError when the line cannot be kept. Returns how many bytes
  // of a last line cut short were cut off the file first (0 when it ended
  // whole), which the first line of a run, or one after a failed one, looks for.
  std::size_t Append(const std::string& night, const LedgerEntry& entry);
  // Nothing when there is no ledger for the night. Throws InOutError when it
  // cannot be read.
  std::optional<LedgerContents> Read(const std::string& night);
  std::optional<std::string> ReadText(const std::string& night);
  std::filesystem::path HostPath(const std::string& night) const;

 private:
  std::size_t CutBackToWholeLines(const std::filesystem::path& path, const std::string& text);

  FileSystem& fileSystem_;
  std::set<std::string> whole_;  // the nights whose ledger ends in a whole line
};

}  // namespace vantrel
