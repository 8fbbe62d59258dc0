#include "sim/station_world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <utility>

#include "console/records/ledger_summary.h"
#include "platform/local_time.h"
#include "platform/text_file.h"
#include "support/metrec_log.h"

namespace vantrel::sim {
namespace {

constexpr std::int64_t kMinuteMs = 60000;
constexpr std::int64_t kHourMs = 60 * kMinuteMs;
// The night runs from 20:00 to 14:00 the next day; MetRec logs meteors until
// 05:00, and the faults end by 10:30.
constexpr std::int64_t kNightMs = 18 * kHourMs;
constexpr std::int64_t kMeteorsUntilMs = 9 * kHourMs;
constexpr std::int64_t kFaultsUntilMs = 14 * kHourMs;
constexpr int kListingOnlyPerMille = 80;
constexpr const char* kUploadScript = "C:\\Vantrel\\FTP_Sidral.bat";
constexpr const char* kLedger = "Vantrel/journal/20261214.ledger";
constexpr const char* kConverter = "Program Files/IrfanView/i_view32.exe";

StationSettings KitSettings(bool onSnapshot, bool siteUploads) {
  StationSettings settings;
  settings.onSnapshot = onSnapshot;
  settings.statusUpload = settings.reportUpload = siteUploads;
  settings.resume = settings.followLogRestart = settings.catchUp = true;
  settings.journal = settings.report = settings.verifyUpload = true;
  settings.uploadPeriodSeconds = 30;
  return settings;
}

std::string Clock(std::int64_t secondsAfterEight) {
  const std::int64_t seconds = (20 * 3600 + secondsAfterEight) % (24 * 3600);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

std::string Digits(const std::string& clock) {
  std::string digits;
  for (char c : clock)
    if (c != ':') digits += c;
  return digits;
}

std::string SnapshotOf(int meteor, const std::string& time) {
  return "BM snapshot of meteor " + std::to_string(meteor) + " at " + time;
}

std::string ImageOf(const std::string& snapshot) {
  return "JPEG of " + snapshot;
}

// The meteor a snippet names ("Meteor 5  ---  20:01:00 UT"): its number, 0
// for none, and its time.
struct Named {
  int number = 0;
  std::string time;
};
Named SnippetMeteor(const std::string& snippet) {
  const auto at = snippet.find("Meteor ");
  if (at == std::string::npos) return {};
  Named named{std::atoi(snippet.c_str() + at + 7), ""};
  const auto dashes = snippet.find("  ---  ", at);
  if (dashes != std::string::npos) named.time = snippet.substr(dashes + 7, 8);
  return named;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream stream(line);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

std::string SpanText(const Span& span) {
  return Clock(span.fromMs / 1000) + "-" + Clock(span.toMs / 1000);
}

bool AnyHolds(const std::vector<Span>& spans, std::int64_t ms) {
  return std::any_of(spans.begin(), spans.end(), [&](const Span& span) { return span.Holds(ms); });
}

}  // namespace

std::uint64_t SimRandom::Next() {
  // splitmix64: the same numbers on every machine and library.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::int64_t SimRandom::Between(std::int64_t low, std::int64_t high) {
  const auto range = static_cast<std::uint64_t>(high - low) + 1;
  return low + static_cast<std::int64_t>(Next() % range);
}

NightFaults NightFaults::Draw(SimRandom& random, SimRandom& more) {
  NightFaults faults;
  const auto span = [&](std::int64_t shortest, std::int64_t longest) {
    const std::int64_t from = random.Between(0, kFaultsUntilMs - longest);
    return Span{from, from + random.Between(shortest, longest)};
  };
  for (auto count = random.Between(0, 2); count > 0; --count)
    faults.serverDown.push_back(span(2 * kMinuteMs, 90 * kMinuteMs));
  if (random.Chance(400)) faults.checksTimeOut.push_back(span(5 * kMinuteMs, 60 * kMinuteMs));
  if (random.Chance(400)) faults.storesRefused.push_back(span(5 * kMinuteMs, 60 * kMinuteMs));
  if (random.Chance(500)) faults.lostUploadPerMille = static_cast<int>(random.Between(0, 150));
  for (auto count = random.Between(0, 4); count > 0; --count) {
    Kill kill;
    kill.atMs = random.Between(kMinuteMs, kFaultsUntilMs);
    kill.downMs = random.Chance(300) ? 0 : random.Between(1000, 30 * kMinuteMs);
    kill.powerCut = random.Chance(300);
    kill.beforeTheRecord = !kill.powerCut && random.Chance(300);
    if (random.Chance(100)) kill.downMs = random.Between(kHourMs, 4 * kHourMs);
    faults.kills.push_back(kill);
  }
  std::sort(faults.kills.begin(), faults.kills.end(),
            [](const Kill& a, const Kill& b) { return a.atMs < b.atMs; });
  for (auto count = random.Between(0, 3); count > 0; --count)
    faults.scriptCuts.push_back(random.Between(0, kFaultsUntilMs));
  std::sort(faults.scriptCuts.begin(), faults.scriptCuts.end());
  if (random.Chance(300)) faults.nightFolderAtMs = random.Between(0, 20 * kMinuteMs);
  if (random.Chance(200)) faults.diskFull.push_back(span(kMinuteMs, 40 * kMinuteMs));
  if (random.Chance(200)) faults.ledgerHeldOpen.push_back(span(10000, 20 * kMinuteMs));
  if (random.Chance(200)) faults.converterMissing.push_back(span(kMinuteMs, 60 * kMinuteMs));
  if (random.Chance(100)) faults.clockChange = random.Between(0, kFaultsUntilMs);
  faults.clockBack = more.Chance(500);
  if (more.Chance(200)) faults.cutCopiesPerMille = static_cast<int>(more.Between(50, 500));
  const auto at = [&] { return more.Between(kMinuteMs, kFaultsUntilMs); };
  if (more.Chance(150)) {
    static const char* const kPeriods[] = {"15", "60", "120"};
    const std::int64_t from = at();
    faults.edits.push_back({from, ControlId::Edit11, kPeriods[more.Between(0, 2)]});
    faults.edits.push_back({from + more.Between(kMinuteMs, 2 * kHourMs), ControlId::Edit11, "30"});
  }
  if (more.Chance(150)) {
    // A typo in the upload folder, mended a while later.
    const std::int64_t from = at();
    faults.edits.push_back({from, ControlId::Edit8, "c:\\Vantrel\\uplaod\\"});
    faults.edits.push_back(
        {from + more.Between(10000, kHourMs), ControlId::Edit8, "c:\\Vantrel\\upload\\"});
  }
  for (auto count = more.Chance(150) ? more.Between(1, 3) : 0; count > 0; --count)
    faults.edits.push_back({at(), ControlId::Edit13, ""});
  // An account that may not read nor ask a file's size, on a server that
  // lists each file under a path.
  if (more.Chance(kListingOnlyPerMille)) {
    static const char* const kUnder[] = {"", "./", "/htdocs/meteors/"};
    faults.listingOnly = true;
    faults.listedUnder = kUnder[more.Between(0, 2)];
  }
  std::sort(faults.edits.begin(), faults.edits.end(),
            [](const Edit& a, const Edit& b) { return a.atMs < b.atMs; });
  return faults;
}

std::string NightFaults::Describe() const {
  std::string text;
  for (const Span& span : serverDown) text += " down " + SpanText(span) + ";";
  for (const Span& span : checksTimeOut) text += " slow " + SpanText(span) + ";";
  for (const Span& span : storesRefused) text += " refusing " + SpanText(span) + ";";
  if (lostUploadPerMille) text += " lost " + std::to_string(lostUploadPerMille) + "/1000;";
  if (nightFolderAtMs) text += " night folder at " + Clock(nightFolderAtMs / 1000) + ";";
  for (const Span& span : diskFull) text += " disk full " + SpanText(span) + ";";
  for (const Span& span : ledgerHeldOpen) text += " ledger held open " + SpanText(span) + ";";
  for (const Span& span : converterMissing) text += " no converter " + SpanText(span) + ";";
  if (clockChange)
    text += std::string(clockBack ? " clock an hour back at " : " clock an hour on at ") +
            Clock(*clockChange / 1000) + ";";
  if (cutCopiesPerMille) text += " log copies cut " + std::to_string(cutCopiesPerMille) + "/1000;";
  for (const Edit& edit : edits)
    text += " typed " + std::string(ControlName(edit.box)) + "=" +
            (edit.text.empty() ? "(as shown)" : edit.text) + " at " + Clock(edit.atMs / 1000) + ";";
  for (const Kill& kill : kills)
    text += std::string(kill.powerCut          ? " power cut "
                        : kill.beforeTheRecord ? " kill before the record "
                                               : " kill ") +
            Clock(kill.atMs / 1000) + " for " + std::to_string(kill.downMs / 1000) + " s;";
  for (const std::int64_t cut : scriptCuts) text += " script cut " + Clock(cut / 1000) + ";";
  if (listingOnly) text += " listing only, under \"" + listedUnder + "\";";
  if (siteUploads) text += renamesRefused ? " site uploads, renames refused;" : " site uploads;";
  return text.empty() ? " none" : text;
}

std::unique_ptr<FtpConnection> SimServer::Open(const FtpAccount& account,
                                               std::chrono::seconds timeout) {
  ++checks;
  if (scriptRuns && scriptRuns()) ++opensDuringScript;
  const std::int64_t now = clock_.ElapsedMs();
  std::optional<FtpFailure> failure;
  if (AnyHolds(faults_.serverDown, now))
    failure = FtpFailure(FtpFailure::Kind::kConnect, "connection refused");
  else if (AnyHolds(faults_.checksTimeOut, now))
    failure = FtpFailure(FtpFailure::Kind::kTimeout,
                         "no reply in " + std::to_string(timeout.count()) + " s");
  // A check sees the server as it was when its connection opened.
  view_.files = files_;
  view_.times = times_;
  view_.loginFailure = failure;
  view_.readable = view_.sizeTold = !faults_.listingOnly;
  view_.listedUnder = faults_.listedUnder;
  view_.writes->renameOntoFileRefused = faults_.renamesRefused;
  return view_.Open(account, timeout);
}

bool SimServer::Store(const std::string& name, const std::string& bytes, bool lost,
                      std::int64_t atMs) {
  if (lost || AnyHolds(faults_.serverDown, atMs) || AnyHolds(faults_.storesRefused, atMs))
    return false;
  files_[name] = bytes;
  // The line's own moment in UT (the server's clock), though the world may do
  // it after a jump of the clock.
  times_[name] = UtcDigits(FromCivil(2026, 12, 14, 20, 0, 0) + std::chrono::milliseconds(atMs), 0);
  return true;
}

StationWorld::StationWorld(std::uint64_t seed)
    : seed_(seed),
      random_(seed),
      more_(seed ^ 0x5DEECE66DULL),
      faults_([&] {
        NightFaults faults = NightFaults::Draw(random_, more_);
        // Some nights put the status and the report on the web site, on a
        // server that may not rename onto a file: drawn apart, as the faults
        // above stay as each seed drew them before these were known.
        SimRandom sites(seed ^ 0x517E5ULL);
        faults.siteUploads = sites.Chance(300);
        faults.renamesRefused = faults.siteUploads && sites.Chance(500);
        return faults;
      }()),
      // Half the nights tick on MetRec's snapshots, drawn apart from the faults.
      station_(FromCivil(2026, 12, 14, 20, 0, 0), "ftp.station.net",
               KitSettings(SimRandom(seed ^ 0x0A5EED).Chance(500), faults_.siteUploads)),
      server_(station_.clock, faults_) {
  station_.clock.utcOffsetMinutes = 0;
  station_.server = &server_;
  // The station built with the connector of its own goes; it starts in Run().
  station_.Stop();
  station_.LayOutStation("HUBU1");
  station_.drive.Write("Vantrel/login.cfg", "host ftp.station.net\r\nuser hubu\r\npass s3cret\r\n");
  station_.launcher.onLaunch = [this](const std::string& path) { Launched(path); };
  server_.scriptRuns = [this] {
    return std::any_of(runs_.begin(), runs_.end(),
                       [](const ScriptRun& run) { return run.Running(); });
  };
  station_.clock.onAdvance = [this](std::int64_t nowMs) {
    DiskFaultsAt(nowMs);
    MetRecUntil(nowMs);
    RunScriptLinesUntil(nowMs);
  };
  DrawMeteors();
}

void StationWorld::DrawMeteors() {
  const auto count = random_.Between(5, 40);
  std::set<std::int64_t> seconds;
  while (static_cast<std::int64_t>(seconds.size()) < count)
    seconds.insert(random_.Between(30, kMeteorsUntilMs / 1000));
  // Some nights MetRec stores a snapshot late, or not at all.
  const bool snapshotsFail = random_.Chance(200);
  // Some nights MetRec is started again: a new log, its meteors numbered from 1.
  const std::size_t restartAt =
      random_.Chance(150) ? static_cast<std::size_t>(random_.Between(1, count - 1)) : 0;
  int number = 0;
  for (const std::int64_t second : seconds) {
    if (restartAt != 0 && meteors_.size() == restartAt) {
      number = 0;
      logRestartIndex_ = restartAt;
      logRestartAtMs_ = second * 1000 - 1000;
    }
    Meteor meteor{++number, Clock(second), second * 1000, second * 1000, false, std::nullopt};
    if (snapshotsFail && random_.Chance(150))
      meteor.snapshotAtMs.reset();
    else if (snapshotsFail && random_.Chance(300))
      meteor.snapshotAtMs = second * 1000 + random_.Between(1000, 3 * kMinuteMs);
    meteors_.push_back(meteor);
  }
}

// The disk's and the tools' faults, as they begin and end.
void StationWorld::DiskFaultsAt(std::int64_t nowMs) {
  using Operation = testing::FaultyFileSystem::Operation;
  auto& disk = station_.fileSystem;
  if (AnyHolds(faults_.diskFull, nowMs)) {
    for (const char* name : {"FTP_Sidral.bat", "HUBU150.txt", "20261214.ledger"})
      disk.failOnName[{Operation::kWrite, name}] = kDiskFull;
  } else {
    disk.failOnName.clear();
  }
  if (AnyHolds(faults_.ledgerHeldOpen, nowMs))
    disk.failOpen["20261214.ledger"] = kSharingViolation;
  else
    disk.failOpen.clear();
  const bool converter = !AnyHolds(faults_.converterMissing, nowMs);
  if (converter != station_.drive.Exists(kConverter)) {
    if (converter)
      station_.drive.Write(kConverter, "");
    else
      station_.drive.Remove(kConverter);
  }
  if (faults_.clockChange && !clockChanged_ && *faults_.clockChange <= nowMs) {
    clockChanged_ = true;
    station_.clock.ShiftCivilTime(faults_.clockBack ? -kHourMs : kHourMs);
    station_.clock.utcOffsetMinutes = faults_.clockBack ? -60 : 60;
  }
}

// MetRec logs each meteor with its snapshot stored first; the log copy holds
// what the log holds.
void StationWorld::MetRecUntil(std::int64_t nowMs) {
  if (!nightFolderMade_ && faults_.nightFolderAtMs <= nowMs) {
    station_.drive.MakeDir("metrec/data/20261214");
    nightFolderMade_ = true;
  }
  for (Meteor& meteor : meteors_) {
    if (meteor.snapshotStored || !meteor.snapshotAtMs || *meteor.snapshotAtMs > nowMs) continue;
    station_.drive.Write("metrec/data/20261214/" + Digits(meteor.time) + ".bmp",
                         SnapshotOf(meteor.number, meteor.time));
    meteor.snapshotStored = true;
    if (!station_.Stopped()) station_.folderWatch.Written(Digits(meteor.time) + ".bmp");
  }
  bool wrote = false;
  while (meteorsWritten_ < meteors_.size() && meteors_[meteorsWritten_].atMs <= nowMs) {
    // The log begun again just before its first meteor, though the clock
    // jumps over both.
    if (logRestartIndex_ && *logRestartIndex_ == meteorsWritten_) {
      for (std::size_t earlier = 0; earlier < meteorsWritten_; ++earlier)
        meteors_[earlier].goneFromTheLogAtMs = meteors_[meteorsWritten_].atMs;
      logRestartIndex_.reset();
      log_.clear();
    }
    const Meteor& meteor = meteors_[meteorsWritten_++];
    log_ += testing::SporadicEntry(meteor.number, meteor.time);
    wrote = true;
  }
  if (wholeCopyAtMs_ && *wholeCopyAtMs_ <= nowMs) {
    wholeCopyAtMs_.reset();
    wrote = true;
  }
  if (!wrote) return;
  std::string copy = testing::LogHeader() + log_;
  if (!log_.empty() && more_.Chance(faults_.cutCopiesPerMille)) {
    // Cut inside the last entry, its line ending and all.
    const auto lastLine = copy.rfind('\n', copy.size() - 2);
    const auto from = static_cast<std::int64_t>(lastLine == std::string::npos ? 0 : lastLine + 1);
    copy.resize(
        static_cast<std::size_t>(more_.Between(from, static_cast<std::int64_t>(copy.size()) - 1)));
    wholeCopyAtMs_ = nowMs + more_.Between(5000, kMinuteMs);
  }
  station_.drive.Write("metrec/metrec2.log", copy);
}

// The upload script, as cmd runs it: a line at a time, each taking its time.
void StationWorld::Launched(const std::string& path) {
  if (path != kUploadScript) return;
  if (std::any_of(runs_.begin(), runs_.end(), [](const ScriptRun& run) { return run.Running(); }))
    ++overlaps_;
  ScriptRun run;
  run.lost = random_.Chance(faults_.lostUploadPerMille);
  const std::string script = ReadHost(kUploadScript);
  std::int64_t at = station_.clock.ElapsedMs();
  const std::int64_t began = at;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto words = Words(line);
    if (words.empty()) continue;
    const std::string& command = words[0];
    std::int64_t takes = 0;
    if (command == "sleep" && words.size() > 1)
      takes = std::atoi(words[1].c_str()) * 1000LL;
    else if (command == "i_view32")
      takes = random_.Between(500, 3000);
    else if (command == "ftp")
      takes = random_.Between(500, 4000);
    else if (command == "ncftpput")
      takes = random_.Between(300, 2000);
    else if (command == "copy" || command == "del")
      takes = 200;
    // Each line ends on a whole second: the world moves on at those.
    at = (at + takes + 999) / 1000 * 1000;
    run.lines.push_back({at, line});
  }
  // The script is seen to end a second after its last line did its work.
  station_.launcher.runsForMs[kUploadScript] = at - began + 1000;
  runs_.push_back(std::move(run));
}

void StationWorld::RunScriptLinesUntil(std::int64_t nowMs) {
  for (ScriptRun& run : runs_) {
    while (run.Running() && run.lines[run.next].endsAtMs <= nowMs) {
      const ScriptLine line = run.lines[run.next++];
      RunLine(run, line.text, line.endsAtMs);
    }
  }
  while (!faults_.scriptCuts.empty() && faults_.scriptCuts.front() <= nowMs) {
    faults_.scriptCuts.erase(faults_.scriptCuts.begin());
    CutScripts();
  }
}

void StationWorld::RunLine(ScriptRun& run, const std::string& line, std::int64_t atMs) {
  const auto words = Words(line);
  const std::string& command = words[0];
  if (command == "copy" && words.size() >= 3) {
    if (const auto bytes = ReadHostIfThere(words[1])) WriteHost(words[2], *bytes);
  } else if (command == "i_view32" && words.size() >= 2) {
    // The converter taken away while the script ran is the world's doing; a
    // script started without the snapshot to convert, the station's.
    if (!station_.drive.Exists(kConverter)) return;
    const auto to = std::find_if(words.begin(), words.end(), [](const std::string& word) {
      return word.starts_with("/convert=");
    });
    const auto bytes = ReadHostIfThere(words[1]);
    if (!bytes) run.noSnapshot = true;
    if (bytes && to != words.end()) WriteHost(to->substr(9), ImageOf(*bytes));
  } else if (command == "ncftpput") {
    const std::string& path = words.back();
    const std::string name = path.substr(path.rfind('\\') + 1);
    const auto bytes = ReadHostIfThere(path);
    if (!bytes || !server_.Store(name, *bytes, run.lost, atMs)) return;
    if (name.ends_with(".jpg")) {
      run.imageStored = true;
      run.storedImage = *bytes;
    } else if (name.ends_with(".txt")) {
      run.snippetStored = true;
      run.storedSnippet = *bytes;
      const Named meteor = SnippetMeteor(*bytes);
      const auto image = server_.Files().find("HUBU150.jpg");
      // The server may refuse the image and take the snippet (its room freed
      // between the two): the check finds that. An upload without an image
      // to send is the station's fault.
      if (run.noSnapshot && meteor.number > 0 &&
          (image == server_.Files().end() ||
           image->second != ImageOf(SnapshotOf(meteor.number, meteor.time))))
        ++wrongImages_;
    }
  } else if (command == "del") {
    for (const char* name : {"HUBU150.bmp", "HUBU150.jpg", "HUBU150.txt"})
      RemoveHost(std::string("C:\\Vantrel\\upload\\") + name);
  }
}

void StationWorld::CutScripts() {
  bool cut = false;
  for (ScriptRun& run : runs_) {
    if (!run.Running()) continue;
    run.cut = cut = true;
  }
  if (cut) station_.launcher.Cut(kUploadScript);
}

// The station killed (no close): after a power cut its disk holds only what
// one may leave, and the scripts die with it. Started again after a while.
void StationWorld::Kill(const NightFaults::Kill& kill) {
  station_.Stop();
  if (kill.beforeTheRecord) ForgetTheLastRecord();
  if (kill.powerCut) {
    // Each file changed since its last sync at a point of its own: lost,
    // kept, cut short, or torn with zeros or garbage at its end.
    station_.drive.files().Import(
        station_.powerCut.CrashImage([](const std::string&) { return true; },
                                     [this](std::size_t outcomes) {
                                       return static_cast<std::size_t>(random_.Between(
                                           0, static_cast<std::int64_t>(outcomes) - 1));
                                     }));
    CutScripts();
  }
  station_.powerCut.AllLasting();
  // Back at least half an hour before the night is judged.
  const std::int64_t latest = kNightMs - 30 * kMinuteMs;
  station_.clock.AdvanceTo(std::max(station_.clock.ElapsedMs(),
                                    std::min(station_.clock.ElapsedMs() + kill.downMs, latest)));
  station_.StartAgain();
}

// Typed as a whole: what the box shows typed again leaves it as it was. An
// operator retypes Edit13 as it shows the night's progress, not while the
// station says that publishing is held (its ledger unread, say): a number
// typed then is the operator's own word, which may send meteors again.
void StationWorld::Type(const NightFaults::Edit& edit) {
  if (edit.text.empty() && !station_.form().Health().publishingHeld.empty()) return;
  const std::string text = edit.text.empty() ? station_.look().Text(edit.box) : edit.text;
  station_.form().OperatorEdit(edit.box, text);
}

// The station knows a meteor only from the log copy: one whose entry a new
// log of MetRec's took away before it was published (the station stopped,
// or held at a check), it cannot publish.
bool StationWorld::StationCouldSee(const Meteor& meteor) const {
  return !meteor.goneFromTheLogAtMs;
}

// The last line of the ledger, when it records a step already taken whose
// record a kill could have come before.
void StationWorld::ForgetTheLastRecord() {
  if (!station_.drive.Exists(kLedger)) return;
  std::string ledger = station_.drive.Read(kLedger);
  if (ledger.size() < 2) return;
  const auto start = ledger.rfind('\n', ledger.size() - 2);
  const std::string last = ledger.substr(start == std::string::npos ? 0 : start + 1);
  for (const char* step : {"\tlaunched\t", "\tended\t", "\tchecked\t"}) {
    if (last.find(step) == std::string::npos) continue;
    station_.drive.Write(kLedger, ledger.substr(0, start == std::string::npos ? 0 : start + 1));
    return;
  }
}

NightVerdict StationWorld::Run() {
  NightVerdict verdict;
  verdict.seed = seed_;
  verdict.meteors = static_cast<int>(meteors_.size());
  verdict.faults = faults_.Describe();
  const auto late = std::count_if(meteors_.begin(), meteors_.end(), [](const Meteor& meteor) {
    return meteor.snapshotAtMs && *meteor.snapshotAtMs > meteor.atMs;
  });
  const auto never = std::count_if(meteors_.begin(), meteors_.end(),
                                   [](const Meteor& meteor) { return !meteor.snapshotAtMs; });
  if (logRestartAtMs_)
    verdict.faults += " MetRec started again at " + Clock(*logRestartAtMs_ / 1000) + ";";
  if (late || never)
    verdict.faults +=
        " snapshots " + std::to_string(late) + " late, " + std::to_string(never) + " never;";
  MetRecUntil(0);
  station_.powerCut.AllLasting();
  station_.StartAgain();
  // The kills and the operator's typing, in the night's order.
  std::size_t kills = 0, edits = 0;
  while (kills < faults_.kills.size() || edits < faults_.edits.size()) {
    const bool killNext =
        edits == faults_.edits.size() ||
        (kills < faults_.kills.size() && faults_.kills[kills].atMs <= faults_.edits[edits].atMs);
    const std::int64_t at = killNext ? faults_.kills[kills].atMs : faults_.edits[edits].atMs;
    station_.RunFor(std::max<std::int64_t>(0, at - station_.clock.ElapsedMs()));
    if (killNext)
      Kill(faults_.kills[kills++]);
    else
      Type(faults_.edits[edits++]);
  }
  station_.RunFor(std::max<std::int64_t>(0, kNightMs - station_.clock.ElapsedMs()));
  Judge(verdict);
  return verdict;
}

void StationWorld::Judge(NightVerdict& verdict) {
  auto& broken = verdict.broken;
  if (std::getenv("VANTREL_SIM_TRACE")) {
    for (const auto& line : station_.view.events) std::fprintf(stderr, "event %s\n", line.c_str());
    std::fprintf(stderr, "%s\n", station_.drive.Read(kLedger).c_str());
    for (const Meteor& meteor : meteors_)
      if (!meteor.snapshotAtMs) std::fprintf(stderr, "no snapshot: meteor %d\n", meteor.number);
    for (const ScriptRun& run : runs_)
      std::fprintf(stderr, "run at %s: %zu of %zu lines%s%s; image %s; snippet of meteor %d\n",
                   Clock(run.lines.empty() ? 0 : run.lines.front().endsAtMs / 1000).c_str(),
                   run.next, run.lines.size(), run.cut ? ", cut" : "", run.lost ? ", lost" : "",
                   run.imageStored ? run.storedImage.c_str() : "-",
                   run.snippetStored ? SnippetMeteor(run.storedSnippet).number : 0);
  }
  // A meteor whose entry MetRec's new log took away may have gone up before,
  // but never twice. Where no check can see the server's files (an account
  // that may only list the folder), an upload lost on the way stays lost, as
  // without Verify: then a meteor goes up once at most.
  const bool checksSee = !faults_.listingOnly;
  std::size_t withoutSnapshot = 0, unseen = 0;
  for (const Meteor& meteor : meteors_) {
    const std::string image = ImageOf(SnapshotOf(meteor.number, meteor.time));
    const auto arrivals = std::count_if(runs_.begin(), runs_.end(), [&](const ScriptRun& run) {
      const Named named = SnippetMeteor(run.storedSnippet);
      return run.imageStored && run.snippetStored && run.storedImage == image &&
             named.number == meteor.number && named.time == meteor.time;
    });
    const bool seen = StationCouldSee(meteor);
    if (!seen) ++unseen;
    if (seen && !meteor.snapshotAtMs) ++withoutSnapshot;
    const long once = meteor.snapshotAtMs ? 1 : 0;
    if (seen && checksSee ? arrivals != once : arrivals > (seen ? once : 1))
      broken.push_back("meteor " + std::to_string(meteor.number) + " of " + meteor.time +
                       (meteor.snapshotAtMs ? "" : ", which has no snapshot,") +
                       " reached the server whole " + std::to_string(arrivals) + " times");
  }
  if (overlaps_) broken.push_back(std::to_string(overlaps_) + " upload scripts ran beside another");
  // A check or a site upload waits for the meteor's script to end.
  if (server_.opensDuringScript)
    broken.push_back(std::to_string(server_.opensDuringScript) +
                     " connections to the server opened while an upload script ran");
  // The status on the web site is always whole: one JSON object.
  if (const auto status = server_.SiteFile("HUBU1_status.json")) {
    const auto end = status->find_last_not_of("\r\n ");
    if (!status->starts_with('{') || end == std::string::npos || (*status)[end] != '}')
      broken.push_back("the status on the server is not whole: " + *status);
  }
  if (wrongImages_)
    broken.push_back(std::to_string(wrongImages_) +
                     " snippets went up without an image of their own, beside another meteor's");
  const auto summary = SummarizeLedgerText(station_.drive.Read(kLedger));
  // Only a meteor whose snapshot never came is given up.
  if (summary.misses.GivenUp().size() < withoutSnapshot)
    broken.push_back("the ledger gives up " + std::to_string(summary.misses.GivenUp().size()) +
                     " meteors, of which " + std::to_string(withoutSnapshot) + " have no snapshot");
  if (!summary.owed.empty())
    broken.push_back("the ledger still owes " + std::to_string(summary.owed.size()) +
                     " meteors a publication");
  const std::size_t expected = meteors_.size() - unseen - withoutSnapshot;
  if (checksSee && summary.onServer.size() < expected)
    broken.push_back("the ledger finds " + std::to_string(summary.onServer.size()) + " of " +
                     std::to_string(expected) + " meteors with a snapshot on the server");
  // Every fault is over: nothing is told as holding publishing.
  if (const std::string held = station_.form().Health().publishingHeld; !held.empty())
    broken.push_back("at the end the station says publishing is held: " + held);
  for (const auto* told : {&station_.view.errors, &station_.view.notes}) {
    for (const std::string& text : *told)
      if ((text.find("given up") != std::string::npos &&
           text.find("given up: its snapshot") == std::string::npos &&
           text.find(" is given up: its snapshot ") == std::string::npos) ||
          text.find("; it is not published again") != std::string::npos)
        broken.push_back("the station said: " + text);
  }
}

std::optional<std::string> StationWorld::ReadHostIfThere(const std::string& windowsPath) {
  auto& files = station_.drive.files();
  return ReadFileBytes(files, files.HostPath(windowsPath), kSmallFileLimit);
}

std::string StationWorld::ReadHost(const std::string& windowsPath) {
  return ReadHostIfThere(windowsPath).value_or("");
}

void StationWorld::WriteHost(const std::string& windowsPath, const std::string& bytes) {
  auto& files = station_.drive.files();
  const auto file = files.Open(files.HostPath(windowsPath), FileMode::kWrite);
  file->Write(bytes);
  file->Close();
}

void StationWorld::RemoveHost(const std::string& windowsPath) {
  auto& files = station_.drive.files();
  files.Remove(files.HostPath(windowsPath));
}

}  // namespace vantrel::sim
