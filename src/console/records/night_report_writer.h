#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "console/records/publication_ledger.h"

#include "publish/night_report.h"

namespace vantrel {

class FileSystem;

// What a night's report is made from, beside the files of the journal folder.
struct NightReportSources {
  std::string night;  // YYYYMMDD
  std::string station;
  std::string nightSpan;
  std::string version;
  std::string writtenAt;
  std::string nightDirectory;  // where the snapshots are, ending in a backslash
  // Known to a running station; read from the log copy and the ledger otherwise.
  std::optional<std::size_t> waiting;
  std::optional<std::size_t> failedWaiting;
  // The log copy is this night's (tonight's): its "Start of ..." lines say
  // when MetRec observed.
  bool logCopyOfTheNight = false;
  // How far the station's clock is ahead of UT, when known.
  std::optional<int> utcOffsetMinutes;
};

// The night's publications, step by step, one at a time: its ledger, or for
// a night from before the ledger, its records of the uploads and of their checks.
void ForEachPublicationStep(FileSystem& fileSystem, const std::string& night,
                            const std::function<void(const LedgerEntry&)>& step);

// The report's path for a night, as the station names it.
std::string NightReportPath(const std::string& night);

// Builds the night's report from its ledger (the meteors published), its
// journal (failures and notes) and, where `sources` leaves them open, the log
// copy and the state file.
NightReport GatherNightReport(FileSystem& fileSystem, const NightReportSources& sources);

// The report as it stands alone on the web site: no link to the station's
// disk; the snapshots of the last kSiteThumbnails meteors embedded as small
// JPEGs, the others named only, so that the page stays small.
inline constexpr std::size_t kSiteThumbnails = 30;

// The thumbnails of the last page for the web site, by snapshot and size,
// for the next page: each snapshot is made small once. Shared by the
// station's thread, which drafts a page, and the thread that finishes it.
class ThumbnailCache {
 public:
  std::optional<std::string> Find(const std::string& key) const;
  // Keeps `made` (the last page's) in place of what was kept.
  void Keep(std::map<std::string, std::string> made);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string> thumbnails_;
};

// A page for the web site, as far as the disk takes it: the report and the
// bytes of the snapshots still to be made small (at most 64 MB of them).
// Made on the station's thread; finished, decoding those snapshots, on any
// thread.
struct SiteReportDraft {
  struct Snapshot {
    std::size_t meteor = 0;  // its index in report.published
    std::string key;         // the snapshot's path and size
    std::string bytes;       // empty when the cache gave its thumbnail
  };
  NightReport report;
  std::vector<Snapshot> snapshots;
  std::map<std::string, std::string> made;  // the thumbnails known already
  std::shared_ptr<ThumbnailCache> cache;    // when given
};
SiteReportDraft DraftForTheSite(FileSystem& fileSystem, NightReport report,
                                const std::string& nightDirectory,
                                std::shared_ptr<ThumbnailCache> cache = nullptr);
NightReport FinishForTheSite(SiteReportDraft draft);
// Both steps at once.
NightReport ForTheSite(FileSystem& fileSystem, NightReport report,
                       const std::string& nightDirectory,
                       std::shared_ptr<ThumbnailCache> cache = nullptr);

// Writes the report page atomically; returns its host path. Throws InOutError.
std::filesystem::path WriteNightReport(FileSystem& fileSystem, const std::string& night,
                                       const NightReport& report);

}  // namespace vantrel
