// A simulated night on the virtual clock: how long a meteor waits from its
// time in MetRec's log to its upload script's launch and to the check that
// finds it on the server, through a shower peak.
//
//   vantrel_latency                      a table: peaks of 10, 60, 100, 150 and
//                                        200 meteors an hour, seeds 1 to 5
//   vantrel_latency PEAK_PER_HOUR SEED   one night, with the kit's settings, without
//                                        CatchUp, and with a longer upload period
//
// Sporadic meteors come at 10 an hour from 20:00 to 04:00, and a shower adds
// PEAK_PER_HOUR from 22:00 to 23:00. MetRec stores each meteor's snapshot as
// it comes, and the log copy script copies the log as it is. Each upload
// script takes 22 to 30 s, as the kit's does (its two "sleep 10", the
// conversion and the FTP session), and the server receives every upload.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/records/publication_ledger.h"
#include "console/records/published_meteors.h"
#include "publish/night_report.h"
#include "support/metrec_log.h"
#include "support/virtual_station.h"

namespace vantrel {
namespace {

constexpr const char* kUploadScript = "C:\\Vantrel\\FTP_Sidral.bat";
constexpr const char* kLogCopyScript = "c:\\Vantrel\\Log_copy.bat";
// The shower's hour, in seconds after 20:00.
constexpr int kPeakStart = 2 * 3600, kPeakEnd = 3 * 3600;

// Seconds after 20:00 of each meteor of the night, in order, each in a second of its own.
std::vector<int> MeteorTimes(unsigned seed, double peakPerHour) {
  std::mt19937 random(seed);
  std::vector<int> times;
  const auto arrivals = [&](double perHour, int from, int to) {
    std::exponential_distribution<double> gap(perHour / 3600.0);
    for (double t = from + gap(random); t < to; t += gap(random))
      times.push_back(static_cast<int>(t));
  };
  arrivals(10, 0, 8 * 3600);
  arrivals(peakPerHour, kPeakStart, kPeakEnd);
  std::sort(times.begin(), times.end());
  for (std::size_t i = 1; i < times.size(); ++i) times[i] = std::max(times[i], times[i - 1] + 1);
  return times;
}

std::string ClockOf(int secondsAfterEight) {
  const int s = secondsAfterEight;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", (20 + s / 3600) % 24, s / 60 % 60, s % 60);
  return text;
}

// The value below which `share` of the values lie (nearest rank).
int Percentile(std::vector<int> values, double share) {
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(share * static_cast<double>(values.size()) + 0.999999);
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

struct NightFigures {
  std::size_t meteors = 0, launched = 0, onServer = 0, longestBacklog = 0;
  std::vector<int> toLaunch, toServer;
  // The same of the shower's hour alone, which the quiet hours dilute.
  std::vector<int> peakToLaunch, peakToServer;
  // Meteors launched an hour over the night's longest span in which meteors
  // waited at every upload tick: what the station reached while its backlog lasted.
  double backlogThroughput = 0;
  int longestWaitSeconds = 0;
};

NightFigures SimulateNight(const StationSettings& settings, unsigned seed, double peakPerHour) {
  const std::vector<int> times = MeteorTimes(seed, peakPerHour);
  testing::VirtualStation station(FromCivil(2026, 12, 14, 20, 0, 0), "ftp.station.net", settings);
  station.LayOutStation("HUBU1");
  station.drive.MakeDir("metrec/data/20261214");
  station.drive.Write("Vantrel/login.cfg", "host ftp.station.net\r\nuser hubu\r\npass s3cret\r\n");
  station.ftp.uploadFolder = station.fileSystem.HostPath("C:\\Vantrel\\upload");
  station.clock.utcOffsetMinutes = 0;  // MetRec's times are the station's
  std::mt19937 random(seed + 1);
  std::uniform_int_distribution<int> scriptMs(22000, 30000);
  std::size_t stored = 0;
  station.clock.onAdvance = [&](std::int64_t nowMs) {
    for (; stored < times.size() && times[stored] * 1000LL <= nowMs; ++stored) {
      std::string digits = ClockOf(times[stored]);
      digits.erase(5, 1);
      digits.erase(2, 1);
      station.drive.Write("metrec/data/20261214/" + digits + ".bmp", "BM snapshot");
      station.folderWatch.Written(digits + ".bmp");
    }
  };
  station.launcher.onLaunch = [&](const std::string& path) {
    if (path == kUploadScript) station.launcher.runsForMs[path] = scriptMs(random);
    if (path != kLogCopyScript) return;
    std::string log = testing::LogHeader();
    for (std::size_t n = 0; n < times.size() && times[n] * 1000LL <= station.NowMs(); ++n)
      log += testing::SporadicEntry(static_cast<int>(n + 1), ClockOf(times[n]));
    station.drive.Write("metrec/metrec2.log", log);
  };

  NightFigures figures;
  figures.meteors = times.size();
  station.form().Start();
  const std::int64_t noon = 16LL * 3600000;
  // The longest span in which meteors waited, in seconds after 20:00.
  std::optional<int> waitingSince;
  std::pair<int, int> longestWait{0, 0};
  while (station.NowMs() < noon) {
    const auto due = station.form().NextDueMs();
    if (!due) break;
    station.RunFor(*due - station.NowMs());
    const auto& publishing = station.form().Publishing();
    const std::size_t backlog = publishing.Backlog() + publishing.WaitingAgain();
    figures.longestBacklog = std::max(figures.longestBacklog, backlog);
    const int now = static_cast<int>(station.NowMs() / 1000);
    if (backlog > 0 && !waitingSince) waitingSince = now;
    if (backlog == 0 && waitingSince) {
      if (now - *waitingSince > longestWait.second - longestWait.first)
        longestWait = {*waitingSince, now};
      waitingSince.reset();
    }
    if (station.NowMs() > times.back() * 1000LL && publishing.Backlog() == 0 &&
        !station.form().Publishing().CheckPending() &&
        station.look().Text(ControlId::Edit13) == std::to_string(times.size()))
      break;
  }
  const auto ledger = ParseLedger(station.drive.Read("Vantrel/journal/20261214.ledger"));
  std::vector<int> launchTimes;
  for (const auto& meteor : PublishedMeteors(ledger.entries, 0)) {
    ++figures.launched;
    if (meteor.toLaunchSeconds) {
      figures.toLaunch.push_back(*meteor.toLaunchSeconds);
      const std::string& digits = meteor.meteor.number;
      std::size_t number = 0;
      std::from_chars(digits.data(), digits.data() + digits.size(), number);
      launchTimes.push_back(times[number - 1] + *meteor.toLaunchSeconds);
      const bool peak = times[number - 1] >= kPeakStart && times[number - 1] < kPeakEnd;
      if (peak) figures.peakToLaunch.push_back(*meteor.toLaunchSeconds);
      if (peak && meteor.toServerSeconds) figures.peakToServer.push_back(*meteor.toServerSeconds);
    }
    if (meteor.onServerAt > 0) ++figures.onServer;
    if (meteor.toServerSeconds) figures.toServer.push_back(*meteor.toServerSeconds);
  }
  const auto [from, to] = longestWait;
  const auto launchedMeanwhile = std::count_if(launchTimes.begin(), launchTimes.end(),
                                               [&](int t) { return t >= from && t < to; });
  figures.longestWaitSeconds = to - from;
  if (to > from)
    figures.backlogThroughput =
        static_cast<double>(launchedMeanwhile) * 3600.0 / static_cast<double>(to - from);
  return figures;
}

void Print(const char* name, const NightFigures& f) {
  std::printf("%s: %zu meteors, %zu uploaded, %zu on the server; longest backlog %zu meteors\n",
              name, f.meteors, f.launched, f.onServer, f.longestBacklog);
  for (const auto& [to, delays] :
       {std::pair{"the upload's launch", &f.toLaunch}, std::pair{"the server", &f.toServer},
        std::pair{"the launch, in the shower's hour", &f.peakToLaunch},
        std::pair{"the server, in the shower's hour", &f.peakToServer}}) {
    if (delays->empty()) continue;
    std::printf(
        "  to %s: median %s, 95%% %s, worst %s\n", to, DelayText(Percentile(*delays, 0.5)).c_str(),
        DelayText(Percentile(*delays, 0.95)).c_str(), DelayText(Percentile(*delays, 1.0)).c_str());
  }
}

// Seconds as "m:ss".
std::string Short(int seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return text;
}

void PrintTable(const StationSettings& settings) {
  std::printf(
      "peak/h seed | to the launch: median   95%%  worst | to the server: median   95%%  worst "
      "| backlog | published/h while it lasted\n");
  for (const double peak : {10.0, 60.0, 100.0, 150.0, 200.0}) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
      const NightFigures f = SimulateNight(settings, seed, peak);
      std::printf(
          "%6.0f %4u |              %6s %6s %6s |              %6s %6s %6s | %7zu | ", peak, seed,
          Short(Percentile(f.toLaunch, 0.5)).c_str(), Short(Percentile(f.toLaunch, 0.95)).c_str(),
          Short(Percentile(f.toLaunch, 1.0)).c_str(), Short(Percentile(f.toServer, 0.5)).c_str(),
          Short(Percentile(f.toServer, 0.95)).c_str(), Short(Percentile(f.toServer, 1.0)).c_str(),
          f.longestBacklog);
      // A backlog gone within ten minutes tells nothing of the pace.
      if (f.longestWaitSeconds < 600)
        std::printf("kept up\n");
      else
        std::printf("%.0f\n", f.backlogThroughput);
    }
  }
}

}  // namespace
}  // namespace vantrel

int main(int argc, char** argv) {
  using vantrel::StationSettings;
  StationSettings kit;
  kit.catchUp = kit.verifyUpload = kit.resume = kit.followLogRestart = true;
  kit.onSnapshot = true;
  kit.journal = kit.report = true;
  kit.uploadPeriodSeconds = 30;
  if (argc == 1) {
    std::printf("the kit's settings, scripts of 22 to 30 s, every upload checked\n");
    vantrel::PrintTable(kit);
    return 0;
  }
  unsigned peak = 0, seed = 0;
  const auto number = [](const char* text, unsigned& value) {
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    return error == std::errc() && stop == end;
  };
  if (argc != 3 || !number(argv[1], peak) || !number(argv[2], seed) || peak > 3600) {
    std::fprintf(stderr, "usage: vantrel_latency [PEAK_PER_HOUR SEED]\n");
    return 2;
  }
  StationSettings noCatchUp = kit;
  noCatchUp.catchUp = false;
  std::printf("a night with a shower peak of %u meteors an hour (seed %u)\n", peak, seed);
  vantrel::Print("the kit's settings", vantrel::SimulateNight(kit, seed, peak));
  StationSettings periodOnly = kit;
  periodOnly.onSnapshot = false;
  vantrel::Print("without OnSnapshot (the period's ticks alone)",
                 vantrel::SimulateNight(periodOnly, seed, peak));
  vantrel::Print("without CatchUp", vantrel::SimulateNight(noCatchUp, seed, peak));
  for (const int period : {60, 0}) {
    StationSettings other = kit;
    other.uploadPeriodSeconds.reset();
    if (period > 0) other.uploadPeriodSeconds = period;
    vantrel::Print(period > 0 ? "with Period=60" : "without Period (the window's first 120 s)",
                   vantrel::SimulateNight(other, seed, peak));
  }
  return 0;
}
