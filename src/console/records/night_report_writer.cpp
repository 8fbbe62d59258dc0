/*
 * Gathers a night's report from the files the station left on disk and writes it as a page, or
 * prepares it for the web site. GatherNightReport runs once through the publication steps, reads
 * the journal and, where the caller gives no counts, works them out itself. The web site's version
 * takes two stages: DraftForTheSite does the disk reads and takes local links and folder names
 * out, then FinishForTheSite decodes the snapshots without touching the file system. A
 * ThumbnailCache links one page to the next: the draft looks thumbnails up in it, and finishing
 * replaces its contents.
 */
#include "console/records/night_report_writer.h"

#include <algorithm>
#include <map>

#include "console/records/ledger_summary.h"
#include "console/records/local_folders.h"
#include "console/records/meteor_record_line.h"
#include "console/records/night_journal.h"
#include "console/records/publication_ledger.h"
#include "console/records/published_meteors.h"
#include "console/station_paths.h"
#include "meteorlog/meteor_scan.h"
#include "night/night_dates.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/station_error.h"
#include "platform/text/conversion.h"
#include "platform/text_file.h"
#include "publish/thumbnail.h"

namespace vantrel {
namespace {

std::vector<std::string> FileLines(FileSystem& fileSystem, const std::filesystem::path& path) {
  std::vector<std::string> lines;
  if (fileSystem.Examine(path) == PathKind::kMissing) return lines;
  TextReader reader(fileSystem, path);
  while (!reader.Eof()) lines.push_back(reader.ReadLine());
  return lines;
}

bool IsEventLine(const std::string& line) {
  // The length test comes first because the colons and the blank are looked up by position; the
  // text itself starts at 9, after "hh:mm:ss ".
  return line.size() > 9 && line[2] == ':' && line[5] == ':' && line[8] == ' ' &&
         (line.compare(9, 9, "failure: ") == 0 || line.compare(9, 6, "note: ") == 0);
}

// Without a published meteor, entries above 0 are counted. A last number that cannot be read gives
// 0, as there is nothing to count from.
std::size_t WaitingInLogCopy(FileSystem& fileSystem, const std::string& lastNumber) {
  std::int64_t last = 0;
  try {
    last = lastNumber.empty() ? 0 : StrToInt(lastNumber);
  } catch (const std::exception&) {
    return 0;
  }
  const auto path = fileSystem.HostPath(kMeteorLogCopy);
  if (fileSystem.Examine(path) != PathKind::kFile) return 0;
  TextReader log(fileSystem, path, kLogCopyLimit, kMeteorLogCopy, kLogCopyKind);
  return CountEntriesAbove(log, last).count;
}

// When the station ran, from its journal: a run from each start to its close
// or to its last line before the next start. A journal that begins without a
// start (the station ran through noon, when the night changed) begins with a run.
std::vector<NightReport::Run> RunsOf(const std::vector<std::string>& journal) {
  std::vector<NightReport::Run> runs;
  bool running = false;
  for (const std::string& line : journal) {
    if (line.size() < 9 || line[2] != ':' || line[5] != ':' || line[8] != ' ') continue;
    const std::string time = line.substr(0, 8);
    const std::string what = line.substr(9);
    // A second start without a close opens a new run and leaves the one before unclosed, ending at
    // its last line. Lines between a close and the next start belong to no run, since runs is no
    // longer empty: 21:00:00 start, 23:00:00 close, 23:05:00 note gives one run, 21:00:00 to
    // 23:00:00.
    if (what == "start" || (!running && runs.empty())) {
      runs.push_back({time, time, false});
      running = true;
    }
    if (!running) continue;
    runs.back().to = time;
    if (what == "close") {
      runs.back().closed = true;
      running = false;
    }
  }
  return runs;
}

// The log copy's lines on when MetRec observed, up to the first meteor's
// and after; unreadable, there are none.
std::vector<std::string> MetrecStarts(FileSystem& fileSystem) {
  constexpr std::size_t kMetrecStartsKept = 100;
  std::vector<std::string> starts;
  try {
    TextReader log(fileSystem, fileSystem.HostPath(kMeteorLogCopy), kLogCopyLimit, kMeteorLogCopy, kLogCopyKind);
    for (std::string_view line; !(line = log.ReadRawLineWith('S')).empty();) {
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.remove_suffix(1);
      if (line.starts_with("Start of ") && line.size() < 80 && starts.size() < kMetrecStartsKept)
        starts.emplace_back(line);
    }
  } catch (const std::exception&) {
  }
  return starts;
}

// The records that stations kept before the ledger: a line per upload, and
// a line per upload check ("number<TAB>time digits<TAB>outcome"), the n-th
// check of a meteor being that of its n-th upload.
std::vector<LedgerEntry> StepsOfOldRecords(FileSystem& fileSystem, const std::string& night) {
  const std::string folder = kJournalFolder;
  std::map<std::string, std::vector<LedgerEntry>> checksOf;
  for (const std::string& line :
       FileLines(fileSystem, fileSystem.HostPath(folder + night + ".checks.txt"))) {
    const auto first = line.find('\t');
    const auto second = first == std::string::npos ? first : line.find('\t', first + 1);
    if (second == std::string::npos) continue;
    // With tabs at 2 and 9, the number is the 2 characters before the first tab, the time digits
    // are the 9 - 2 - 1 = 6 characters between them, and the outcome is the rest from 10.
    LedgerEntry check{"", LedgerStep::kChecked, {}, line.substr(second + 1)};
    check.meteor.number = line.substr(0, first);
    check.meteor.timeDigits = line.substr(first + 1, second - first - 1);
    checksOf[LedgerKey(check.meteor)].push_back(std::move(check));
  }
  std::vector<LedgerEntry> steps;
  std::map<std::string, std::size_t> uploadsOf;
  for (const std::string& line :
       FileLines(fileSystem, fileSystem.HostPath(folder + night + ".meteors.txt"))) {
    const auto meteor = ParseMeteorRecordLine(line);
    if (!meteor) continue;
    steps.push_back({"", LedgerStep::kLaunched, *meteor, ""});
    const std::string key = LedgerKey(*meteor);
    // Counts the earlier uploads of this meteor, which is the place of its check. With two uploads
    // and one check, the second upload gets a launched step and no checked one.
    const std::size_t upload = uploadsOf[key]++;
    if (const auto checks = checksOf.find(key);
        checks != checksOf.end() && upload < checks->second.size())
      steps.push_back(checks->second[upload]);
  }
  return steps;
}

}  // namespace

void ForEachPublicationStep(FileSystem& fileSystem, const std::string& night,
                            const std::function<void(const LedgerEntry&)>& step) {
  // A ledger that exists decides alone, even an empty one; the old records are not mixed in.
  // Damaged lines are passed over without a word here.
  if (const auto ledger = PublicationLedger(fileSystem).ReadText(night)) {
    ForEachLedgerEntry(*ledger, step, [](std::size_t) {});
    return;
  }
  for (const LedgerEntry& entry : StepsOfOldRecords(fileSystem, night)) step(entry);
}

std::string NightReportPath(const std::string& night) {
  return std::string(kJournalFolder) + night + ".html";
}

std::optional<std::string> ThumbnailCache::Find(const std::string& key) const {
  const std::lock_guard lock(mutex_);
  const auto found = thumbnails_.find(key);
  if (found == thumbnails_.end()) return std::nullopt;
  // Copied while the lock is held, since Keep may replace the whole map from another thread.
  return found->second;
}

void ThumbnailCache::Keep(std::map<std::string, std::string> made) {
  const std::lock_guard lock(mutex_);
  // Replacing rather than adding keeps the cache at the size of one page.
  thumbnails_ = std::move(made);
}

SiteReportDraft DraftForTheSite(FileSystem& fileSystem, NightReport report,
                                const std::string& nightDirectory,
                                std::shared_ptr<ThumbnailCache> cache) {
  // A snapshot beyond it is named only on this page and made small for a
  // later one, once those before it are kept.
  constexpr std::size_t kLargestDraft = std::size_t{64} * 1024 * 1024;
  std::size_t held = 0;
  SiteReportDraft draft;
  const std::size_t count = report.published.size();
  // With 42 published this is 12, so meteors 12 to 41, the last 30, may get a picture; with 30 or
  // fewer it is 0.
  const std::size_t first = count > kSiteThumbnails ? count - kSiteThumbnails : 0;
  for (std::size_t i = 0; i < count; ++i) {
    auto& published = report.published[i];
    published.snapshotLink.clear();
    if (i < first) continue;
    try {
      const auto path = fileSystem.HostPath(nightDirectory + published.meteor.timeDigits + ".bmp");
      auto bytes = ReadFileBytes(fileSystem, path, kSnapshotFileLimit);
      if (!bytes) continue;
      // The size is part of the key, so a snapshot rewritten at another length is made small anew;
      // this is why the file is read even when its thumbnail is cached.
      std::string key = path.string() + "|" + std::to_string(bytes->size());
      if (const auto known = cache ? cache->Find(key) : std::nullopt) {
        published.thumbnail = *known;
        // Thumbnails found are carried over too, because Keep drops whatever is not in made.
        draft.made[key] = *known;
      } else if (held + bytes->size() <= kLargestDraft) {
        held += bytes->size();
        // The index ties the bytes to their meteor, so report.published must keep its order until
        // the draft is finished.
        draft.snapshots.push_back({i, std::move(key), std::move(*bytes)});
      }
    } catch (const std::exception&) {
      // A snapshot that cannot be read is named only.
    }
  }
  if (first > 0)
    report.snapshotsNote = "Snapshots of the last " + std::to_string(kSiteThumbnails) +
                           " meteors of the " + std::to_string(count) + " published.";
  // The site's copy names no folder of this machine.
  const LocalFolders local = LocalFolders::Of(fileSystem);
  for (std::string& event : report.events) event = local.Hide(std::move(event));
  for (auto& published : report.published) published.check = local.Hide(std::move(published.check));
  draft.report = std::move(report);
  draft.cache = std::move(cache);
  return draft;
}

NightReport FinishForTheSite(SiteReportDraft draft) {
  constexpr int kWidth = 160;
  constexpr std::size_t kLargestThumbnail = std::size_t{32} * 1024;
  for (SiteReportDraft::Snapshot& snapshot : draft.snapshots) {
    std::string& thumbnail = draft.report.published[snapshot.meteor].thumbnail;
    // A picture that cannot be decoded or comes out above 32 KB leaves the thumbnail as it was.
    if (const auto jpeg = JpegThumbnail(snapshot.bytes, kWidth);
        jpeg && jpeg->size() <= kLargestThumbnail)
      thumbnail = DataUrl("image/jpeg", *jpeg);
    // Entered even when no thumbnail came of it: the next page then finds the key and does not
    // decode the same snapshot again.
    draft.made[snapshot.key] = thumbnail;
    snapshot.bytes = std::string();  // decoded: its room goes at once
  }
  if (draft.cache) draft.cache->Keep(std::move(draft.made));
  return std::move(draft.report);
}

NightReport ForTheSite(FileSystem& fileSystem, NightReport report,
                       const std::string& nightDirectory, std::shared_ptr<ThumbnailCache> cache) {
  return FinishForTheSite(
      DraftForTheSite(fileSystem, std::move(report), nightDirectory, std::move(cache)));
}

NightReport GatherNightReport(FileSystem& fileSystem, const NightReportSources& sources) {
  NightReport report;
  report.station = sources.station;
  report.nightSpan = sources.nightSpan;
  report.version = sources.version;
  report.writtenAt = sources.writtenAt;
  PublishedMeteorsReader meteors(sources.utcOffsetMinutes);
  LedgerSummarizer summary;
  // One pass serves the meteors, the ledger summary and the checked flag. The summary is skipped
  // when the caller already knows the failed count.
  ForEachPublicationStep(fileSystem, sources.night, [&](const LedgerEntry& step) {
    meteors.Add(step);
    if (!sources.failedWaiting) summary.Add(step);
    report.checked = report.checked || step.step == LedgerStep::kChecked;
  });
  report.published = std::move(meteors).Finish();
  for (auto& published : report.published)
    published.snapshotLink = LinkFromFolder(
        kJournalFolder, sources.nightDirectory + published.meteor.timeDigits + ".bmp");
  const auto journal = FileLines(
      fileSystem, fileSystem.HostPath(std::string(kJournalFolder) + sources.night + ".txt"));
  // Read backwards, so the newest failure or note comes first.
  for (auto it = journal.rbegin(); it != journal.rend(); ++it)
    if (IsEventLine(*it)) report.events.push_back(*it);
  report.runs = RunsOf(journal);
  report.utcOffsetMinutes = sources.utcOffsetMinutes;
  if (sources.logCopyOfTheNight) report.metrecStarts = MetrecStarts(fileSystem);
  report.waiting =
      sources.waiting
          ? *sources.waiting
          : WaitingInLogCopy(fileSystem,
                             report.published.empty() ? "" : report.published.back().meteor.number);
  // Finish is called just when the count was not given, in which case the pass above filled the
  // summary.
  report.failedWaiting =
      sources.failedWaiting ? *sources.failedWaiting : std::move(summary).Finish().owed.size();
  return report;
}

std::filesystem::path WriteNightReport(FileSystem& fileSystem, const std::string& night,
                                       const NightReport& report) {
  const auto path = fileSystem.HostPath(NightReportPath(night));
  fileSystem.CreateFolders(path.parent_path());
  WriteFileAtomically(fileSystem, path, NightReportHtml(report));
  return path;
}

}  // namespace vantrel
