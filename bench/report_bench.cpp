// The night report for a night of 1,000 meteors: the page alone, and the
// whole rewrite a running station does (the night's ledger and journal read,
// the snapshots looked at, the page written and handed to the disk).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "console/records/night_report_writer.h"
#include "console/records/publication_ledger.h"
#include "platform/file_system.h"
#include "publish/night_report.h"

namespace vantrel {
namespace {

// Meteor n of the made-up night, its clock time taken from n alone: meteor 1 is at 18:00:43, and
// 503 is the first past midnight, at 00:00:29. 43 shares no factor with 86400, so no time repeats
// among the 1,000 meteors, which the rewrite needs because it names each snapshot file by its
// time.
MeteorRecord BenchMeteor(int n) {
  static const char* showers[] = {"SPO", "GEM", "GEM", "COM", "SPO", "MON"};
  const int second = (18 * 3600 + n * 43) % 86400;  // ten hours or so from 18:00
  char time[32];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", second / 3600, second / 60 % 60, second % 60);
  MeteorRecord m;
  m.number = std::to_string(n);
  // The text keeps a space after the time, so a caller that wants the bare clock takes its first 8
  // characters.
  m.timeText = std::string(time) + " ";
  m.timeDigits = std::string(time).substr(0, 2) + std::string(time).substr(3, 2) +
                 std::string(time).substr(6, 2);
  m.shower = showers[n % 6];
  m.brightness = "2.4";
  m.velocity = "16.9\xF8";
  m.duration = "0.14s";
  m.frames = "3";
  m.positionText = " (6.567h,27.78deg) -> (6.639h,26.00deg) ";
  return m;
}

// Times the HTML alone: the report is filled once before the loop, and every row shares one
// snapshot path, for which no file is made here.
void BM_NightReportPage(benchmark::State& state) {
  NightReport report;
  report.station = "HUBU1";
  report.nightSpan = "2026-12-14/15";
  for (int n = 1; n <= state.range(0); ++n)
    report.published.push_back({BenchMeteor(n), "../../metrec/data/20261214/x.bmp", ""});
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string html = NightReportHtml(report);
    bytes = html.size();
    benchmark::DoNotOptimize(html);
  }
  state.counters["page_bytes"] = static_cast<double>(bytes);
}

// Times the rewrite against real files in a temporary folder laid out like drive C. The library
// may call this function several times while it settles the iteration count, so each call builds a
// folder of its own under a random name and removes it at the end.
void BM_NightReportRewrite(benchmark::State& state) {
  const auto drive = std::filesystem::temp_directory_path() /
                     ("vantrel-report-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(drive / "Vantrel/journal");
  std::filesystem::create_directories(drive / "metrec/data/20261214");
  {
    // As a station keeps them: each meteor intended, launched, ended and
    // checked in the ledger, published in the journal, its snapshot there.
    std::ofstream ledger(drive / "Vantrel/journal/20261214.ledger", std::ios::binary);
    std::ofstream journal(drive / "Vantrel/journal/20261214.txt", std::ios::binary);
    for (int n = 1; n <= state.range(0); ++n) {
      const MeteorRecord meteor = BenchMeteor(n);
      const std::string clock = meteor.timeText.substr(0, 8);
      // Four lines a meteor, so 1,000 meteors make a ledger of 4,000 lines.
      for (const LedgerEntry& step :
           {LedgerEntry{clock, LedgerStep::kIntended, meteor, "span 2026-12-14/15"},
            LedgerEntry{clock, LedgerStep::kLaunched, meteor, "process 1234, started 2026-12-14 20:00:00"},
            LedgerEntry{clock, LedgerStep::kEnded, meteor, ""},
            LedgerEntry{clock, LedgerStep::kChecked, meteor, "on the server"}})
        ledger << LedgerLineText(step) << "\r\n";
      journal << clock << " published meteor " << n << " of " << clock << ": written\r\n";
      std::ofstream(drive / ("metrec/data/20261214/" + meteor.timeDigits + ".bmp"),
                    std::ios::binary)
          << "BM snapshot";
    }
  }
  // The block above has closed both streams by now, so their buffered lines are in the files
  // before the first read.
  HostFileSystem fileSystem{DriveC(drive)};
  NightReportSources sources;
  sources.night = "20261214";
  sources.station = "HUBU1";
  sources.nightSpan = "2026-12-14/15";
  sources.nightDirectory = "c:\\metrec\\data\\20261214\\";
  sources.waiting = 0;
  sources.failedWaiting = 0;
  for (auto _ : state)
    WriteNightReport(fileSystem, "20261214", GatherNightReport(fileSystem, sources));
  // The size must be taken before the folder goes; file_size throws if no page was written.
  state.counters["page_bytes"] =
      static_cast<double>(std::filesystem::file_size(drive / "Vantrel/journal/20261214.html"));
  std::filesystem::remove_all(drive);
}

BENCHMARK(BM_NightReportPage)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NightReportRewrite)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel
