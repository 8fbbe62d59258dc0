// Scan of a night's log copy against a raw read of the same file, and the
// upload tick's own work (everything but its two waits).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>

#include "console/posted_tasks.h"
#include "console/window/tform1.h"
#include "meteorlog/meteor_scan.h"
#include "platform/text/conversion.h"
#include "platform/text_file.h"

namespace vantrel {
namespace {

// The temporary folder shared by the benchmarks here. The static is set up on the first call
// alone, so later calls return the same random name, and main can remove everything through it
// after the runs.
std::filesystem::path BenchFolder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() /
                ("vantrel-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

// A night log of `entries` meteors in MetRec's layout, made once per size.
std::filesystem::path NightLog(std::int64_t entries, const std::filesystem::path& where) {
  const auto path = where / ("metrec2-" + std::to_string(entries) + ".log");
  // The library may enter a benchmark more than once, and several benchmarks use the same sizes;
  // the count in the file name lets them share one log instead of writing it again.
  if (std::filesystem::exists(path)) return path;
  std::filesystem::create_directories(where);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fputs("MetRec V5.2 log file\r\nStart of observation at 17:02:11\r\n", file);
  for (std::int64_t i = 1; i <= entries; ++i) {
    // The clock wraps after 86400 entries while the meteor numbers go on: entry 10000 is at
    // 02:46:40, and entry 1000000 at 13:46:40 after eleven full days. In the larger log times
    // repeat, and only the number is unique.
    const int second = static_cast<int>(i % 86400);
    // Each \xF8 must be followed by a character that is no hex digit, as here by a space, a slash
    // or a bracket, since a hex escape takes in every hex digit after it.
    std::fprintf(file,
                 "%02d:%02d:%02d Meteor #%lld at (0.331,0.206)->(0.268,0.226) frames=3 dur=0.14s "
                 "pixel=5 dir=162\xF8 vel=16.9\xF8/s snr=1.1\r\n"
                 "         shower=SPO bright=3.7mag (6.567h,27.78\xF8) -> (6.639h,26.00\xF8) "
                 "acc=5.8'\r\n",
                 second / 3600, second / 60 % 60, second % 60, static_cast<long long>(i));
  }
  std::fclose(file);
  return path;
}

// Reads the whole file in 64-KiB blocks and nothing else; returns the bytes read.
std::size_t RawRead(const std::filesystem::path& path, std::vector<char>& buffer) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  std::size_t total = 0;
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;) total += n;
  std::fclose(file);
  return total;
}

// The scan to the last entry. Its counter "x_raw_read" is the scan's time
// over a raw read's of the same file (the best of five reads).
void BM_ScanToLastMeteor(benchmark::State& state) {
  const auto path = NightLog(state.range(0), BenchFolder());
  // One below the last number, so the test in the loop refuses every entry but the last: for 10000
  // entries, 9999 < n holds at n = 10000 alone, and the scan has to go through the whole log.
  const std::int32_t lastPublished = static_cast<std::int32_t>(state.range(0) - 1);
  using Clock = std::chrono::steady_clock;
  Clock::duration scanning{};
  for (auto _ : state) {
    // The scan keeps its own time besides the library's, because the counter needs it inside this
    // function. Opening the reader counts as part of the scan.
    const auto start = Clock::now();
    TextReader log(HostFiles(), path);
    const auto meteor = FindNextMeteor(log, [&](const std::string& number, std::string_view) {
      return lastPublished < StrToInt(number);
    });
    benchmark::DoNotOptimize(meteor);
    scanning += Clock::now() - start;
  }
  std::vector<char> buffer(1 << 16);
  Clock::duration raw = Clock::duration::max();
  for (int i = 0; i < 5; ++i) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(RawRead(path, buffer));
    raw = std::min(raw, Clock::now() - start);
  }
  // Mean time of one scan over the fastest raw read: 300 ms over 10 iterations against 10 ms gives
  // 3.
  state.counters["x_raw_read"] = std::chrono::duration<double>(scanning).count() /
                                 static_cast<double>(state.iterations()) /
                                 std::chrono::duration<double>(raw).count();
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

void BM_RawRead(benchmark::State& state) {
  const auto path = NightLog(state.range(0), BenchFolder());
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) benchmark::DoNotOptimize(RawRead(path, buffer));
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

// Splitting the file into lines and nothing else: the floor under any line-by-line scan.
void BM_LinesOnly(benchmark::State& state) {
  const auto path = NightLog(state.range(0), BenchFolder());
  for (auto _ : state) {
    TextReader log(HostFiles(), path);
    std::size_t bytes = 0;
    while (!log.Eof()) bytes += log.ReadRawLine().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

// RatioReporter divides these times by each other, so the three need the same sizes and the same
// unit; its Finalize also spells out the names and sizes, and must follow a change here.
BENCHMARK(BM_ScanToLastMeteor)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesOnly)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRead)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The upload tick on a 10 thousand-entry night, with waits that return at once.
class NoTime : public StationClock, public Waiter {
 public:
  // The clock stands still: the date is fixed and the elapsed time stays 0, so code that waited
  // for either to move on would never finish.
  LocalTime Now() override { return FromCivil(2026, 12, 14, 20, 0, 0); }
  std::int64_t ElapsedMs() override { return 0; }
  void Wait(std::uint32_t) override {}
};
class NoLaunch : public Launcher {
 public:
  LaunchId Launch(const std::string&, const std::string&) override { return 0; }
  bool IsRunning(LaunchId) override { return false; }
};
class NoView : public StationView {
 public:
  void TextChanged(ControlId, const std::string&) override {}
  void CheckChanged(ControlId, bool) override {}
  void LineAppended(ControlId, const std::string&) override {}
  void LinesCleared(ControlId) override {}
  void DirectoryChanged(ControlId, const std::string&, const std::vector<std::string>&) override {}
  void EntriesChanged(ControlId, const std::vector<std::string>&) override {}
  void PeriodChanged(ControlId, std::uint32_t) override {}
  void Launched(const std::string&) override {}
  void Note(const std::string&) override {}
  void Status(const std::string&) override {}
  void Repaint() override {}
  // The one event not dropped, so that a failure reported during a tick shows on stderr instead of
  // passing as a fast tick.
  void ShowError(const std::string&, const std::string& message) override {
    std::fprintf(stderr, "failure: %s\n", message.c_str());
  }
};

// An upload tick that publishes the log copy's last meteor: a station with a
// real upload server and account, its converter there, and a night folder
// holding the night's snapshots.
void BM_UploadTickOwnWork(benchmark::State& state) {
  const auto drive = BenchFolder() / "drive_c";
  const auto night = drive / "metrec/data/20261214";
  std::filesystem::create_directories(night);
  std::filesystem::create_directories(drive / "Vantrel/upload");
  std::filesystem::create_directories(drive / "Program Files/IrfanView");
  std::ofstream(drive / "Program Files/IrfanView/i_view32.exe") << "";
  std::ofstream(drive / "Vantrel/Vantrel_init.txt") << "HUBU1\r\n";
  std::ofstream(drive / "Vantrel/login.cfg") << "host ftp.station.net\r\nuser hubu\r\npass s3cret\r\n";
  std::ofstream(drive / "Vantrel/Script_HUBU1.txt") << "hubu\r\ns3cret\r\nbinary\r\n";
  for (std::int64_t i = 1; i <= state.range(0); ++i) {
    const int second = static_cast<int>(i % 86400);
    char name[16];
    std::snprintf(name, sizeof name, "%02d%02d%02d.bmp", second / 3600, second / 60 % 60,
                  second % 60);
    // Names come from the time of day, as in NightLog, and stay distinct up to 86400 entries. When
    // the library enters this function again, the files are already there and are skipped.
    if (!std::filesystem::exists(night / name)) std::ofstream(night / name) << "BM snapshot";
  }
  const auto log = NightLog(state.range(0), drive / "metrec");
  // NoLaunch runs no copy script, so the log is put in place here; overwriting lets the function
  // be entered again.
  std::filesystem::copy_file(log, drive / "metrec/metrec2.log",
                             std::filesystem::copy_options::overwrite_existing);
  NoTime time;
  NoLaunch launcher;
  NoView view;
  HostFileSystem fileSystem{DriveC(drive)};
  FixedDateTimeText text;
  PostedTasks posted;
  TForm1 form(StationServices{.clock = time,
                              .waiter = time,
                              .launcher = launcher,
                              .fileSystem = fileSystem,
                              .dateTimeText = text,
                              .view = view,
                              .poster = posted,
                              .ftpHost = "ftp.station.net"},
              StationSettings{});
  form.FormCreate();
  form.Timer2Timer();
  const std::string lastButOne = std::to_string(state.range(0) - 1);
  for (auto _ : state) {
    state.PauseTiming();
    // Sets the last published number back to 9999, outside the timing, so each tick finds meteor
    // 10000 new and does the full work again.
    form.OperatorEdit(ControlId::Edit13, lastButOne);
    state.ResumeTiming();
    form.Timer1Timer();
  }
  // Each tick published: the script names the last meteor's snapshot.
  std::ifstream script(drive / "Vantrel/FTP_Sidral.bat");
  std::string first;
  std::getline(script, first);
  // The label judges the script as the last tick left it. A script that could not be opened leaves
  // the line empty and gives NOT PUBLISHED.
  state.SetLabel(first.find(".bmp") != std::string::npos ? "published" : "NOT PUBLISHED");
}

BENCHMARK(BM_UploadTickOwnWork)->Arg(10000)->Unit(benchmark::kMillisecond);

// Prints the scan's time against the raw read's, size by size.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // The adjusted time is per iteration in the benchmark's own unit, kept under the name with its
    // size, such as BM_RawRead/10000.
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* size : {"10000", "1000000"}) {
      const auto scan = times_.find(std::string("BM_ScanToLastMeteor/") + size);
      const auto lines = times_.find(std::string("BM_LinesOnly/") + size);
      const auto raw = times_.find(std::string("BM_RawRead/") + size);
      // A filter on the command line can leave benchmarks out. Without the raw read there is no
      // divisor, so the size is skipped; a missing scan or line run drops just its own ratio.
      if (raw == times_.end()) continue;
      if (scan != times_.end())
        std::printf("scan/raw read, %s entries: %.2f\n", size, scan->second / raw->second);
      if (lines != times_.end())
        std::printf("lines only/raw read, %s entries: %.2f\n", size, lines->second / raw->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace
}  // namespace vantrel

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vantrel::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // With the error code, a folder that can't be removed raises no filesystem exception after the
  // results are out. If no benchmark used the folder, BenchFolder makes it here first.
  std::error_code ec;
  std::filesystem::remove_all(vantrel::BenchFolder(), ec);
}
