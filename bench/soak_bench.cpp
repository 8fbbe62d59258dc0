// A month of station time on the virtual clock: 30 nights of 60 meteors an
// hour from 20:00 to 08:00, each upload checked, the status and the report
// put on the site, and the station started again at each noon. Prints, after
// each night, the process's resident size and what the in-memory drive holds
// (the night's files, which a real station keeps on its disk), so that the
// station's own memory is the difference.
//
//   vantrel_soak [NIGHTS]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/records/ledger_summary.h"
#include "console/station_settings.h"
#include "platform/local_time.h"
#include "platform/process_memory.h"
#include "support/metrec_log.h"
#include "support/virtual_station.h"

namespace vantrel {
namespace {

constexpr const char* kUploadScript = "C:\\Vantrel\\FTP_Sidral.bat";
constexpr const char* kLogCopyScript = "c:\\Vantrel\\Log_copy.bat";
constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;
constexpr int kMeteorsAnHour = 60;
constexpr int kNightHours = 12;

std::size_t ResidentKilobytes() {
  return ResidentBytes().value_or(0) / 1024;
}

// What the in-memory drive holds: the night's files, which a real station
// keeps on its disk.
std::size_t DriveKilobytes(testing::VirtualStation& station) {
  return station.drive.files().BytesHeld() / 1024;
}

// The heap in use, which the resident size follows only loosely (what is
// freed stays mapped).
std::size_t HeapKilobytes() {
  return HeapInUseBytes().value_or(0) / 1024;
}

StationSettings KitSettings() {
  StationSettings settings;
  settings.resume = settings.followLogRestart = settings.catchUp = true;
  settings.journal = settings.report = settings.verifyUpload = true;
  settings.statusUpload = settings.reportUpload = true;
  settings.uploadPeriodSeconds = 30;
  return settings;
}

// "YYYYMMDD" of the evening `night` days after 14 December 2026.
std::string NightDigits(int night) {
  const std::string text = LocalTimeText(FromCivil(2026, 12, 14 + night, 20, 0, 0));
  return text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2);
}

// "hh:mm:ss" of the n-th meteor of a night (from 0), a minute apart from 20:00.
std::string MeteorClock(int n) {
  const int seconds = (20 * 3600 + n * 3600 / kMeteorsAnHour) % (24 * 3600);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

int Soak(int nights) {
  // Noon of the first day: the first night begins at 20:00.
  testing::VirtualStation station(FromCivil(2026, 12, 14, 12, 0, 0), "ftp.station.net",
                                  KitSettings());
  station.LayOutStation("HUBU1");
  station.drive.Write("Vantrel/login.cfg", "host ftp.station.net\r\nuser hubu\r\npass s3cret\r\n");
  station.ftp.uploadFolder = station.fileSystem.HostPath("C:\\Vantrel\\upload");
  station.clock.utcOffsetMinutes = 0;
  station.launcher.runsForMs[kUploadScript] = 22000;
  int night = 0;
  // MetRec's log of tonight as the copy script finds it, the snapshot of
  // each meteor stored as it is logged.
  int logged = 0;
  station.launcher.onLaunch = [&](const std::string& path) {
    if (path != kLogCopyScript) return;
    const std::int64_t sinceEight = station.NowMs() - night * kDayMs - 8LL * 3600 * 1000;
    const int due = static_cast<int>(std::min<std::int64_t>(
        kMeteorsAnHour * kNightHours, sinceEight < 0 ? 0 : sinceEight * kMeteorsAnHour / 3600000 + 1));
    if (due == logged) return;
    std::string log = testing::LogHeader();
    for (int n = 0; n < due; ++n) {
      log += testing::SporadicEntry(n + 1, MeteorClock(n));
      if (n >= logged) {
        std::string digits = MeteorClock(n);
        digits.erase(5, 1);
        digits.erase(2, 1);
        station.drive.Write("metrec/data/" + NightDigits(night) + "/" + digits + ".bmp", "BM");
      }
    }
    logged = due;
    station.drive.Write("metrec/metrec2.log", log);
  };
  station.form().Start();
  std::printf(
      "night     on server   resident KB   heap KB   drive KB   station's heap KB (a day's run)\n");
  const std::size_t before = ResidentKilobytes();
  for (; night < nights; ++night) {
    logged = 0;
    station.drive.Write("metrec/metrec2.log", testing::LogHeader());  // MetRec's new log
    station.drive.MakeDir("metrec/data/" + NightDigits(night));
    station.RunFor((night + 1) * kDayMs - station.NowMs());  // to the next noon
    // MetRec's folder of a night gone, as an operator clears it; the fakes
    // forget what they recorded of the night.
    station.drive.RemoveAll("metrec/data/" + NightDigits(night));
    station.view.events.clear();
    station.view.notes.clear();
    station.view.errors.clear();
    station.view.checks.clear();
    station.launcher.launches.clear();
    station.launcher.ForgetEnded();
    station.ftp.accounts.clear();
    station.ftp.writes->requests.clear();
    station.clock.waits.clear();
    station.clock.waits.shrink_to_fit();
    station.powerCut.AllLasting();
    // After a whole day's run, before it starts again.
    const long long ranHeap = static_cast<long long>(HeapKilobytes()) -
                              static_cast<long long>(DriveKilobytes(station));
    station.Restart();
    const std::size_t onServer =
        SummarizeLedgerText(station.drive.Read("Vantrel/journal/" + NightDigits(night) + ".ledger"))
            .onServer.size();
    const std::size_t resident = ResidentKilobytes(), heap = HeapKilobytes(),
                      drive = DriveKilobytes(station);
    std::printf("%s  %9zu  %12zu  %8zu  %9zu  %18lld (%lld)\n", NightDigits(night).c_str(),
                onServer, resident, heap, drive,
                static_cast<long long>(heap) - static_cast<long long>(drive), ranHeap);
    std::fflush(stdout);
  }
  std::printf("resident at the first night's start: %zu KB\n", before);
  return 0;
}

}  // namespace
}  // namespace vantrel

int main(int argc, char** argv) {
  return vantrel::Soak(argc > 1 ? std::atoi(argv[1]) : 30);
}
