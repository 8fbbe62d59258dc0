#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/records/night_journal.h"
#include "console/records/night_report_writer.h"
#include "console/station_settings.h"
#include "console/station_view.h"
#include "platform/clock.h"
#include "platform/date_time_text.h"
#include "platform/file_system.h"
#include "console/told_once.h"

namespace vantrel {

struct MeteorRecord;

// What the night report shows of the window and of publishing now.
struct ReportInputs {
  std::string station;     // Edit10
  std::string baseFolder;  // Edit1
  std::size_t backlog = 0;
  std::size_t waitingAgain = 0;
};

// What the station keeps of a night on disk besides its ledger: the journal
// and the report of the meteors published. A file that cannot be written is told once a night and
// the station goes on.
class NightPersistence {
 public:
  // What it reads and writes through, and tells to; the references live as
  // long as the persistence.
  struct World {
    StationClock& clock;
    DateTimeText& dateTimeText;
    FileSystem& fileSystem;
    StationView& view;
    std::string version;
  };
  NightPersistence(World world, const StationSettings& settings);

  // A line of tonight's journal, when the journal is kept.
  void JournalLine(const std::string& text, const std::vector<std::string>& more = {});
  // Removes the journals of nights older than those kept.
  void RemoveOldJournals();

  // Rewrites tonight's report, when the report is kept.
  void UpdateReport(const ReportInputs& inputs);
  // Tonight's report as it stands alone on the web site: what the disk holds
  // is read now; the snapshots are made small, and the page made, when the
  // maker returned runs, on any thread.
  std::function<std::string()> SiteReportPage(const ReportInputs& inputs);

 private:
  // Shown and kept in the journal.
  void Note(const std::string& message);
  NightReportSources ReportSources(const ReportInputs& inputs) const;

  // Of the last report for the web site.
  std::shared_ptr<ThumbnailCache> thumbnails_ = std::make_shared<ThumbnailCache>();

  const World world_;
  const StationSettings& settings_;
  NightJournal journal_;
  ToldOnce told_;
};

}  // namespace vantrel
