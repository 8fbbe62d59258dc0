/*
 * Writes tonight's journal and report, and shows a failure to write them on the view instead of
 * passing it on. What counts as tonight is worked out from the clock at each call, so a running
 * station moves to the next night's files without being told. ReportSources turns the window's
 * state into what the report code needs, for the local page as well as for the web site's page,
 * which is drafted at once and finished later by the function returned.
 */
#include "console/records/night_persistence.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "console/records/night_report_writer.h"
#include "console/station_paths.h"
#include "night/night_dates.h"
#include "platform/atomic_file.h"
#include "platform/station_error.h"
#include "platform/text_file.h"

namespace vantrel {

NightPersistence::NightPersistence(World world, const StationSettings& settings)
    : world_(std::move(world)), settings_(settings), journal_(world_.fileSystem) {}

void NightPersistence::Note(const std::string& message) {
  world_.view.Note(message);
  JournalLine("note: " + message);
}

void NightPersistence::JournalLine(const std::string& text, const std::vector<std::string>& more) {
  const World& world = world_;
  if (!settings_.journal) return;
  const LocalTime now = world.clock.Now();
  const std::string night = ComputeNightDates(now, world.dateTimeText).nightDate;
  try {
    journal_.Append(night, ClockText(now), text, more);
  } catch (const std::exception& error) {
    if (!told_.First("journal", night)) return;
    // Goes straight to the view: Note would call JournalLine again and so return to the journal
    // that has just failed.
    world.view.Note(std::string("the journal in ") + kJournalFolder +
                       " cannot be written: " + error.what());
  }
}

void NightPersistence::RemoveOldJournals() {
  const World& world = world_;
  // The journal folder also holds each night's ledger.
  if (!settings_.KeepsLedger()) return;
  // Tonight is one of the nights kept: with journalNights 3 the date below goes back 2 days, and
  // that night and later ones stay. A setting of 0 or less counts as 1, so tonight's files stay.
  const int nights = std::max(settings_.journalNights, 1);
  const NightDates oldestKept =
      ComputeNightDates(AddDays(world.clock.Now(), 1 - nights), world.dateTimeText);
  std::vector<std::string> removed;
  try {
    removed = journal_.RemoveBefore(oldestKept.nightDate);
  } catch (const std::exception& error) {
    if (told_.First("old journals", oldestKept.nightDate))
      Note(std::string("the old journals in ") + kJournalFolder +
           " cannot be removed: " + error.what());
    return;
  }
  if (!removed.empty())
    JournalLine("removed " + std::to_string(removed.size()) + " journal files of nights before " +
                oldestKept.nightDate);
}

NightReportSources NightPersistence::ReportSources(const ReportInputs& inputs) const {
  const World& world = world_;
  const LocalTime now = world.clock.Now();
  const NightDates night = ComputeNightDates(now, world.dateTimeText);
  NightReportSources sources;
  sources.night = night.nightDate;
  sources.station = inputs.station;
  sources.nightSpan = night.eveningDate + "/" + night.morningDay;
  sources.version = world.version;
  sources.writtenAt = LocalTimeText(now);
  sources.nightDirectory = inputs.baseFolder + "\\" + night.nightDate + "\\";
  // With both counts given, GatherNightReport takes them as they are and neither counts entries in
  // the log copy nor sums up the ledger.
  sources.waiting = inputs.backlog;
  sources.failedWaiting = inputs.waitingAgain;
  sources.logCopyOfTheNight = true;
  sources.utcOffsetMinutes = world.clock.UtcOffsetMinutes();
  return sources;
}

// Unlike in UpdateReport, an exception from reading the disk reaches the caller.
std::function<std::string()> NightPersistence::SiteReportPage(const ReportInputs& inputs) {
  const NightReportSources sources = ReportSources(inputs);
  FileSystem& files = world_.fileSystem;
  // Shared, so that copies of the returned function do not copy the snapshots' bytes. Running it
  // moves the draft's contents out, so it gives the page once.
  const auto draft = std::make_shared<SiteReportDraft>(DraftForTheSite(
      files, GatherNightReport(files, sources), sources.nightDirectory, thumbnails_));
  return [draft] { return NightReportHtml(FinishForTheSite(std::move(*draft))); };
}

void NightPersistence::UpdateReport(const ReportInputs& inputs) {
  const World& world = world_;
  if (!settings_.report) return;
  const NightReportSources sources = ReportSources(inputs);
  const std::string& night = sources.night;
  try {
    const auto host = WriteNightReport(world.fileSystem, night,
                                       GatherNightReport(world.fileSystem, sources));
    world.view.ReportWritten(NightReportPath(night), host);
  } catch (const std::exception& error) {
    if (!told_.First("report", night)) return;
    world.view.Note("the night report " + NightReportPath(night) +
                       " cannot be written: " + error.what());
  }
}

}  // namespace vantrel
