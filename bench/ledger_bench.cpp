// A station started on a night whose ledger has grown to tens of megabytes:
// how long its first check tick takes to read the ledger and go on from it,
// and the memory the program then holds.
//
//   vantrel_ledger [MEGABYTES]   50 unless given

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "console/records/ledger_summary.h"
#include "console/records/publication_ledger.h"
#include "support/meteor_records.h"
#include "support/metrec_log.h"
#include "support/virtual_station.h"

namespace vantrel {
namespace {

// Meteor n, at a second of its own in the night's twelve hours from 18:00.
MeteorRecord Meteor(int n) {
  const int second = (n * 7) % (12 * 3600);
  char time[16];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", (18 + second / 3600) % 24, second / 60 % 60,
                second % 60);
  return testing::RecordedMeteor(std::to_string(n), time, "SPO");
}

std::string Ledger(std::size_t bytes) {
  std::string text;
  for (int n = 1; text.size() < bytes; ++n) {
    const MeteorRecord m = Meteor(n);
    for (const auto& [step, detail] :
         {std::pair{LedgerStep::kIntended, std::string()},
          std::pair{LedgerStep::kLaunched,
                    std::string("process 4242, started 2026-12-14 20:00:00")},
          std::pair{LedgerStep::kEnded, std::string()},
          std::pair{LedgerStep::kChecked, std::string("on the server")}})
      text += LedgerLineText({"20:00:00", step, m, detail}) + "\r\n";
  }
  return text;
}

long StatusKilobytes(std::string_view field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field)) return std::strtol(line.c_str() + field.size(), nullptr, 10);
  return 0;
}

// The program's peak resident memory, as Linux tells it.
long PeakKilobytes() {
  return StatusKilobytes("VmHWM:");
}

// Starts the peak again from the memory held now.
long ResetPeakKilobytes() {
  std::ofstream("/proc/self/clear_refs") << "5";
  return StatusKilobytes("VmRSS:");
}

}  // namespace
}  // namespace vantrel

int main(int argc, char** argv) {
  using namespace vantrel;
  const long megabytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 50;
  StationSettings kit;
  kit.resume = kit.followLogRestart = kit.catchUp = kit.journal = kit.report = true;
  kit.verifyUpload = true;
  testing::VirtualStation station(FromCivil(2026, 12, 15, 3, 0, 0), "ftp.station.net", kit);
  station.LayOutStation("HUBU1");
  station.drive.MakeDir("metrec/data/20261214");
  station.drive.Write("metrec/metrec2.log", testing::LogHeader());
  station.drive.Write("Vantrel/login.cfg", "host ftp.station.net\r\nuser hubu\r\npass s3cret\r\n");
  const std::string ledger = Ledger(static_cast<std::size_t>(megabytes) * 1024 * 1024);
  station.drive.Write("Vantrel/journal/20261214.ledger", ledger);
  const long before = PeakKilobytes();
  station.form().Start();
  const auto began = std::chrono::steady_clock::now();
  station.RunUntilTick(ControlId::Timer2);
  const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began);
  const long peak = PeakKilobytes();
  // The ledger's summary alone, without the station around it.
  const auto summaryBegan = std::chrono::steady_clock::now();
  const std::size_t meteors = SummarizeLedgerText(ledger).meteorLines.size();
  const auto summaryTook =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - summaryBegan);
  std::printf(
      "a ledger of %.1f MB (%zu meteors): read alone in %.2f s; the first check tick took %.2f s; "
      "peak memory %ld MB (%ld MB before the start)\n",
      static_cast<double>(ledger.size()) / (1024.0 * 1024.0), meteors, summaryTook.count(),
      took.count(), peak / 1024, before / 1024);
  // The night report made from it, as the station rewrites it after each
  // publication.
  const long held = ResetPeakKilobytes();
  const auto reportBegan = std::chrono::steady_clock::now();
  station.form().Publishing().UpdateNightReport();
  const auto reportTook =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - reportBegan);
  const long reportPeak = PeakKilobytes();
  const std::size_t page =
      station.drive.files()
          .FileBytes(testing::MemoryFileSystem::Key(
              station.fileSystem.HostPath("C:\\Vantrel\\journal\\20261214.html")))
          .value_or("")
          .size();
  std::printf("its night report: %.2f s, a page of %.1f MB; it took %ld MB at its peak\n",
              reportTook.count(), static_cast<double>(page) / (1024.0 * 1024.0),
              (reportPeak - held) / 1024);
  return 0;
}
