/*
 * Makes one night's report as a single command: it checks the night, completes the options,
 * gathers what the night's files hold, and writes the report if a meteor was published. The exit
 * code is 2 for a night that is no date, 1 when nothing was published or the report fails, and 0
 * once it is written. A StationError from Configure is not caught here and goes to the caller.
 */
#include "app/report_of_night.h"

#include <cstdio>
#include <vector>

#include "app/settings_file.h"
#include "console/control_table.h"
#include "console/records/night_report_writer.h"
#include "console/records/publication_ledger.h"
#include "console/station_paths.h"
#include "night/night_dates.h"
#include "platform/date_time_text.h"
#include "platform/file_system.h"
#include "platform/local_time.h"
#include "platform/text/conversion.h"
#include "platform/text/text_encoding.h"
#include "platform/text_file.h"

namespace vantrel {
namespace {

// The night's evening, from YYYYMMDD; nothing when it is no date.
std::optional<LocalTime> Evening(const std::string& night) {
  if (night.size() != 8) return std::nullopt;
  // This test has to come before field, which dereferences the result of DecimalDigits without
  // checking it.
  for (char c : night)
    if (c < '0' || c > '9') return std::nullopt;
  const auto field = [&](std::size_t at, std::size_t length) {
    return static_cast<int>(*DecimalDigits(std::string_view(night).substr(at, length)));
  };
  const int year = field(0, 4);
  const int month = field(4, 2);
  const int day = field(6, 2);
  const LocalTime evening = FromCivil(year, month, day, 20, 0, 0);
  const CivilFields check = ToCivil(evening);
  // A day that does not exist cannot come back from ToCivil: 20260230 passes the digit test, but
  // its fields differ here and it is refused.
  if (check.year != year || check.month != month || check.day != day) return std::nullopt;
  return evening;
}

}  // namespace

int WriteReportOfNight(const Options& given, const std::string& night) {
  const auto evening = Evening(night);
  if (!evening) {
    std::fprintf(stderr, "Vantrel: --report takes a night as YYYYMMDD, not \"%s\"\n",
                 night.c_str());
    return 2;
  }
  const Options options = Configure(given).options;
  HostFileSystem fileSystem{DriveC(DriveC::Locate(options.driveC))};

  NightReportSources sources;
  sources.night = night;
  // The station's name is optional: when the start-up file cannot be read, the report is made
  // without it.
  try {
    sources.station = ReadFirstLine(fileSystem, fileSystem.HostPath(kStartupFile));
  } catch (const std::exception&) {
  }
  FixedDateTimeText dateTimeText;
  const NightDates dates = ComputeNightDates(*evening, dateTimeText);
  sources.nightSpan = dates.eveningDate + "/" + dates.morningDay;
  sources.version = VANTREL_VERSION;
  sources.writtenAt = LocalTimeText(SystemLocalNow());
  sources.nightDirectory = std::string(Control(ControlId::Edit1).text) + "\\" + night + "\\";
  // The log copy holds tonight's meteors, never a past night's.
  sources.utcOffsetMinutes = UtcOffsetMinutesNow();
  // Night names are compared, not moments. For any other night the log copy stays unmarked and
  // waiting is set to 0 outright, since tonight's log says nothing about it.
  if (ComputeNightDates(SystemLocalNow(), dateTimeText).nightDate == night)
    sources.logCopyOfTheNight = true;
  else
    sources.waiting = 0;
  try {
    const NightReport report = GatherNightReport(fileSystem, sources);
    // Returning before WriteNightReport leaves a report already written for that night as it is.
    if (report.published.empty()) {
      std::fprintf(stderr,
                   "Vantrel: no meteor was published in night %s (%s holds none): no report "
                   "is written\n",
                   night.c_str(), LedgerPath(night).c_str());
      return 1;
    }
    const auto host = WriteNightReport(fileSystem, night, report);
    std::printf("%s (%s)\n", NightReportPath(night).c_str(), Utf8FromPath(host).c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Vantrel: the night report %s cannot be written: %s\n",
                 NightReportPath(night).c_str(), error.what());
    return 1;
  }
  return 0;
}

}  // namespace vantrel
