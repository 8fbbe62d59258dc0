/*
 * Keeps a night's publication steps as lines of text in a file and reads them back. LedgerLineText
 * and LedgerLineReader are the two sides of one format: clock, step name, meteor and detail,
 * separated by tabs. PublicationLedger adds the file handling: Append makes sure the file ends in
 * a whole line, writes the new one and syncs it, and remembers in whole_ which nights need no such
 * look. Reading is tolerant: ForEachLedgerEntry reports a damaged line by its number and goes on
 * with the next. The detail texts for intents, server images and launches have small formats of
 * their own.
 */
#include "console/records/publication_ledger.h"

#include <algorithm>
#include <array>
#include <utility>

#include "console/records/meteor_record_line.h"
#include "console/records/night_journal.h"
#include "console/records/tab_fields.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/text/conversion.h"
#include "platform/text/shown_text.h"
#include "platform/text_file.h"

namespace vantrel {
namespace {

// These names are the words in the files. Changing one makes lines already written with it
// unreadable, since a name not listed here is refused.
constexpr std::array<std::pair<LedgerStep, std::string_view>, 6> kStepNames{{
    {LedgerStep::kIntended, "intended"},
    {LedgerStep::kLaunched, "launched"},
    {LedgerStep::kEnded, "ended"},
    {LedgerStep::kChecked, "checked"},
    {LedgerStep::kFailed, "failed"},
    {LedgerStep::kTyped, "typed"},
}};

std::string_view StepName(LedgerStep step) {
  for (const auto& [value, name] : kStepNames)
    if (value == step) return name;
  return "";
}

std::optional<LedgerStep> StepNamed(std::string_view name) {
  for (const auto& [value, stepName] : kStepNames)
    if (stepName == name) return value;
  return std::nullopt;
}

bool IsClock(const std::string& text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
  for (const std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

}  // namespace

namespace {

constexpr std::string_view kSpanField = "span ";
constexpr std::string_view kSpanAfterWitness = "; span ";

}  // namespace

std::string IntentDetailText(const IntentDetail& detail) {
  if (detail.span.empty()) return detail.witness;
  return detail.witness.empty() ? std::string(kSpanField) + detail.span
                                : detail.witness + std::string(kSpanAfterWitness) + detail.span;
}

IntentDetail ParseIntentDetail(const std::string& text) {
  if (text.starts_with(kSpanField)) return {"", text.substr(kSpanField.size())};
  // The last mark counts, so a witness that itself contains "; span " comes back whole: "a; span
  // b; span c" gives witness "a; span b" and span "c".
  const auto at = text.rfind(kSpanAfterWitness);
  if (at == std::string::npos) return {text, ""};
  return {text.substr(0, at), text.substr(at + kSpanAfterWitness.size())};
}

namespace {
constexpr std::string_view kImageField = "; image ";
constexpr std::string_view kWrittenField = ", written ";
}  // namespace

std::string OnServerDetailText(const ServerImage& image) {
  if (image.digest.empty() && image.time.empty()) return std::string(kOnServerDetail);
  // A dash stands for the half that is missing, so both places are filled: a digest ab12 without a
  // time ends in "; image ab12, written -".
  return std::string(kOnServerDetail) + std::string(kImageField) +
         (image.digest.empty() ? "-" : image.digest) + std::string(kWrittenField) +
         (image.time.empty() ? "-" : image.time);
}

std::optional<ServerImage> ParseOnServerImage(const std::string& detail) {
  if (!detail.starts_with(kOnServerDetail)) return std::nullopt;
  const std::string_view rest = std::string_view(detail).substr(kOnServerDetail.size());
  // An empty ServerImage means found on the server with no image details; nullopt means the detail
  // does not begin with kOnServerDetail at all.
  if (!rest.starts_with(kImageField)) return ServerImage{};
  const std::string_view fields = rest.substr(kImageField.size());
  const auto comma = fields.find(kWrittenField);
  if (comma == std::string_view::npos) return ServerImage{};
  ServerImage image{std::string(fields.substr(0, comma)),
                    std::string(fields.substr(comma + kWrittenField.size()))};
  if (image.digest == "-") image.digest.clear();
  if (image.time == "-") image.time.clear();
  return image;
}

std::string LedgerKey(const MeteorRecord& meteor) {
  return meteor.number + " " + meteor.timeDigits;
}

std::string LedgerLineText(const LedgerEntry& entry) {
  std::string line = TabField(entry.clock) + "\t" + std::string(StepName(entry.step)) + "\t";
  // An intent carries the whole record, 12 fields in all with clock, step and detail; other steps
  // carry the number and time digits, 5 in all. The reader relies on these counts.
  if (entry.step == LedgerStep::kIntended)
    line += MeteorRecordLine(entry.meteor);
  else
    line += TabField(entry.meteor.number) + "\t" + TabField(entry.meteor.timeDigits);
  return line + "\t" + TabField(ShownText(entry.detail));
}

namespace {

// Reads the lines of a ledger into one entry, reusing its texts and the
// fields' from line to line.
class LedgerLineReader {
 public:
  // Whether `line` is a whole record; `Entry()` holds it when it is.
  bool Read(std::string_view line);
  const LedgerEntry& Entry() const { return entry_; }
  LedgerEntry& Entry() { return entry_; }

 private:
  LedgerEntry entry_;
  std::vector<std::string> fields_;
};

bool LedgerLineReader::Read(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  std::vector<std::string>& fields = fields_;
  if (!SplitTabFieldsInto(line, fields) || fields.size() < 5) return false;
  LedgerEntry& entry = entry_;
  const auto step = StepNamed(fields[1]);
  if (!IsClock(fields[0]) || !step) return false;
  // Texts are swapped in before the record is checked, so after a false result the entry may hold
  // part of a refused line and must not be used.
  entry.clock.swap(fields[0]);
  entry.step = *step;
  entry.detail.swap(fields.back());
  if (entry.step == LedgerStep::kIntended) {
    // The record's fields stand between the step and the detail.
    return MeteorRecordFromFields(fields, 2, fields.size() - 1, entry.meteor) &&
           IsPublishableRecord(entry.meteor);
  }
  if (fields.size() != 5) return false;
  // The entry is reused: without this, the remaining texts of an earlier intent would cling to
  // this meteor.
  entry.meteor = MeteorRecord{};
  entry.meteor.number.swap(fields[2]);
  entry.meteor.timeDigits.swap(fields[3]);
  const std::string& digits = entry.meteor.timeDigits;
  // A typed step may name a number alone, with no time digits; other steps need a record that may
  // be published.
  return entry.step == LedgerStep::kTyped
             ? TryStrToInt(entry.meteor.number) &&
                   (digits.empty() || (digits.size() == 6 &&
                                       std::all_of(digits.begin(), digits.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; })))
             : IsPublishableRecord(entry.meteor);
}

}  // namespace

std::optional<LedgerEntry> ParseLedgerLine(std::string_view line) {
  LedgerLineReader reader;
  if (!reader.Read(line)) return std::nullopt;
  return std::move(reader.Entry());
}

void ForEachLedgerEntry(std::string_view text, const std::function<void(const LedgerEntry&)>& entry,
                        const std::function<void(std::size_t)>& damaged) {
  LedgerLineReader reader;
  std::size_t number = 0;
  while (!text.empty()) {
    // Counted from 1, blank lines included, although a blank line is not reported as damaged.
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // A last line without its end is one whose writing was cut short.
    if (end != std::string_view::npos && reader.Read(line))
      entry(reader.Entry());
    else if (!line.empty())
      damaged(number);
  }
}

LedgerContents ParseLedger(std::string_view text) {
  LedgerContents contents;
  // Each entry needs its line feed, so their count is an upper bound.
  contents.entries.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
  ForEachLedgerEntry(
      text, [&](const LedgerEntry& entry) { contents.entries.push_back(entry); },
      [&](std::size_t line) { contents.damagedLines.push_back(line); });
  return contents;
}

LaunchedProcess ParseLaunchDetail(const std::string& detail) {
  LaunchedProcess launched;
  // In "process 4312, started ..." the digits run from 8 to the comma at 12. Without a comma the
  // length is huge and substr stops at the end of the text.
  if (detail.starts_with("process "))
    launched.processId = DecimalDigits(detail.substr(8, detail.find(',') - 8));
  const auto utc = detail.find(", UT ");
  if (const auto at = detail.find(", started "); at != std::string::npos) {
    try {
      launched.started =
          ParseLocalTime(detail.substr(at + 10, utc == std::string::npos ? utc : utc - at - 10));
    } catch (const std::exception&) {
    }
  }
  if (utc != std::string::npos) {
    const std::string digits = detail.substr(utc + 5);
    if (digits.size() == 14 && digits.find_first_not_of("0123456789") == std::string::npos)
      launched.startedUtc = digits;
  }
  return launched;
}

std::string LedgerPath(const std::string& night) {
  return std::string(kJournalFolder) + night + ".ledger";
}

std::filesystem::path PublicationLedger::HostPath(const std::string& night) const {
  return fileSystem_.HostPath(LedgerPath(night));
}

std::size_t PublicationLedger::Append(const std::string& night, const LedgerEntry& entry) {
  const auto path = HostPath(night);
  // Asked before CreateFolders, after which the folder is there in either case.
  const bool folderMade = fileSystem_.Examine(path.parent_path()) == PathKind::kMissing;
  fileSystem_.CreateFolders(path.parent_path());
  std::size_t cut = 0;
  bool created = false;
  // The file is read just for this object's first line of a night, or after an append that threw:
  // the insert at the end was then skipped, and the part left behind is cut off here.
  if (!whole_.count(night)) {
    const auto text = ReadFileBytes(fileSystem_, path, kNightFileLimit);
    created = !text;
    cut = text ? CutBackToWholeLines(path, *text) : 0;
  }
  // Until the line is on the disk whole, the file may end in a part of it.
  whole_.erase(night);
  const auto file = fileSystem_.Open(path, FileMode::kAppend);
  file->Write(LedgerLineText(entry) + "\r\n");
  file->Flush();
  file->Sync();
  file->Close();
  // Syncing a file does not by itself make its name in the folder last, so a new file needs the
  // folder synced too.
  if (created) fileSystem_.SyncFolder(path.parent_path());
  // A new folder lasts once the folder that holds it is synced.
  if (folderMade) fileSystem_.SyncFolder(path.parent_path().parent_path());
  whole_.insert(night);
  return cut;
}

// A line cut short (the power cut while it was written, or the disk full) is
// never continued: the next line would be glued to it, and both lost.
std::size_t PublicationLedger::CutBackToWholeLines(const std::filesystem::path& path,
                                                   const std::string& text) {
  if (text.empty() || text.back() == '\n') return 0;
  // Of "ab", carriage return, line feed, "cd", the last line feed is at 3, so 4 bytes stay and 2
  // are cut. A file without any line feed is cut to nothing.
  const std::size_t end = text.rfind('\n');
  const std::size_t whole = end == std::string::npos ? 0 : end + 1;
  WriteFileAtomically(fileSystem_, path, std::string_view(text).substr(0, whole));
  return text.size() - whole;
}

std::optional<std::string> PublicationLedger::ReadText(const std::string& night) {
  return ReadFileBytes(fileSystem_, HostPath(night), kNightFileLimit);
}

std::optional<LedgerContents> PublicationLedger::Read(const std::string& night) {
  const auto text = ReadText(night);
  // Having no text gives nullopt, which differs from a ledger without entries.
  if (!text) return std::nullopt;
  return ParseLedger(*text);
}

}  // namespace vantrel
