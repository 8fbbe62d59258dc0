#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ftp_connection.h"
#include "support/virtual_station.h"

namespace vantrel::sim {

// One seeded source for every choice of a simulated night: the same seed
// gives the same night, bit for bit, on any machine.
class SimRandom {
 public:
  explicit SimRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  // A whole number in [low, high].
  std::int64_t Between(std::int64_t low, std::int64_t high);
  // True `perMille` times in a thousand.
  bool Chance(int perMille) { return Between(0, 999) < perMille; }

 private:
  std::uint64_t state_;
};

// A span of the night's elapsed time, in milliseconds from 20:00.
struct Span {
  std::int64_t fromMs = 0, toMs = 0;
  bool Holds(std::int64_t ms) const { return ms >= fromMs && ms < toMs; }
};

// What goes wrong in a night, all drawn from its seed.
struct NightFaults {
  std::vector<Span> serverDown;     // nothing reaches the server
  std::vector<Span> checksTimeOut;  // a server so slow that a check gets no answer
  std::vector<Span> storesRefused;  // a full quota: every store refused
  int lostUploadPerMille = 0;       // an upload script's stores that vanish on the way
  struct Kill {
    std::int64_t atMs = 0;
    std::int64_t downMs = 0;  // until the station is started again
    bool powerCut = false;    // the disk keeps only what a power cut may leave; scripts die too
    // Killed just before the ledger kept the step it had taken last (the
    // script's start, its end, a check's outcome): that line is not there.
    bool beforeTheRecord = false;
  };
  std::vector<Kill> kills;
  std::vector<std::int64_t> scriptCuts;     // the upload script running then is killed
  std::int64_t nightFolderAtMs = 0;         // MetRec makes tonight's folder then
  std::vector<Span> diskFull;               // drive C: takes no more bytes
  std::vector<Span> ledgerHeldOpen;         // a backup holds tonight's ledger open
  std::vector<Span> converterMissing;       // IrfanView taken away (an update)
  std::optional<std::int64_t> clockChange;  // the civil clock an hour on (daylight-saving time)
  // Drawn from a stream of their own, so that the faults above stay as each
  // seed drew them before these were known:
  bool clockBack = false;  // the change of the clock is an hour back
  // A log copy that the copy script left cut short (in its last entry), made
  // whole at a later copy.
  int cutCopiesPerMille = 0;
  // What the operator types, at the night's moments.
  struct Edit {
    std::int64_t atMs = 0;
    ControlId box{};
    std::string text;  // empty: what the box shows, typed again
  };
  std::vector<Edit> edits;
  bool listingOnly = false;     // the account may list the folder, not read nor ask a size
  bool siteUploads = false;     // the status and the report go up to the web site
  bool renamesRefused = false;  // the server will not rename onto a file
  std::string listedUnder;      // what the listing puts before each name

  static NightFaults Draw(SimRandom& random, SimRandom& more);
  std::string Describe() const;
};

// The upload server in memory: what the scripts store, and what a check
// sees. Each file keeps the server's time of its last store, in whole
// seconds, as MDTM tells it.
class SimServer : public FtpConnector {
 public:
  SimServer(testing::VirtualClock& clock, const NightFaults& faults)
      : clock_(clock), faults_(faults) {}
  std::unique_ptr<FtpConnection> Open(const FtpAccount& account,
                                      std::chrono::seconds timeout) override;

  // A store by an upload script at `atMs` of the night; false when it did not arrive.
  bool Store(const std::string& name, const std::string& bytes, bool lost, std::int64_t atMs);
  const std::map<std::string, std::string>& Files() const { return files_; }
  // A file of the web site's own (the status, the report), as it stands.
  std::optional<std::string> SiteFile(const std::string& name) { return view_.writes->File(name); }
  int checks = 0;
  int opensDuringScript = 0;
  std::function<bool()> scriptRuns;  // an upload script runs now

 private:
  testing::VirtualClock& clock_;
  const NightFaults& faults_;
  std::map<std::string, std::string> files_, times_;
  testing::FakeFtpConnector view_;  // what a check's connection sees
};

// What a night found against the promise; empty when it held.
struct NightVerdict {
  std::uint64_t seed = 0;
  int meteors = 0;
  std::string faults;
  std::vector<std::string> broken;
  bool Held() const { return broken.empty(); }
};

// The whole station (window, publisher, ledger, recovery, check) on the
// virtual clock and a drive in memory, in a world that MetRec, the upload
// script run line by line, the upload server, kills and power cuts make,
// all drawn from one seed. Run() plays the night from 20:00 to 14:00 the
// next day and holds the outcome against the promise: each meteor on the
// server exactly once with its own snippet and image, none given up, never
// two upload scripts at once, and the night's ledger telling what happened.
class StationWorld {
 public:
  explicit StationWorld(std::uint64_t seed);
  NightVerdict Run();

 private:
  struct ScriptLine {
    std::int64_t endsAtMs = 0;
    std::string text;
  };
  struct ScriptRun {
    std::vector<ScriptLine> lines;
    std::size_t next = 0;
    bool cut = false;
    bool lost = false;
    std::string storedImage, storedSnippet;  // what this run stored
    bool imageStored = false, snippetStored = false;
    bool noSnapshot = false;  // the script found no snapshot to convert
    bool Running() const { return !cut && next < lines.size(); }
  };
  struct Meteor {
    int number = 0;
    std::string time;  // hh:mm:ss
    std::int64_t atMs = 0;
    // When MetRec stores its snapshot, after the entry; none: never.
    std::optional<std::int64_t> snapshotAtMs;
    bool snapshotStored = false;
    // When a new log of MetRec's left its entry out of the log copy.
    std::optional<std::int64_t> goneFromTheLogAtMs;
  };
  // Whether the meteor's entry stayed in the log copy, where the station finds it.
  bool StationCouldSee(const Meteor& meteor) const;

  void DrawMeteors();
  void Launched(const std::string& path);
  void RunScriptLinesUntil(std::int64_t nowMs);
  void RunLine(ScriptRun& run, const std::string& line, std::int64_t atMs);
  void MetRecUntil(std::int64_t nowMs);
  void Kill(const NightFaults::Kill& kill);
  void Type(const NightFaults::Edit& edit);
  void CutScripts();
  void ForgetTheLastRecord();
  void Judge(NightVerdict& verdict);

  std::optional<std::string> ReadHostIfThere(const std::string& windowsPath);
  std::string ReadHost(const std::string& windowsPath);
  void WriteHost(const std::string& windowsPath, const std::string& bytes);
  void RemoveHost(const std::string& windowsPath);

  std::uint64_t seed_;
  SimRandom random_;
  SimRandom more_;
  NightFaults faults_;
  testing::VirtualStation station_;
  SimServer server_;
  std::vector<Meteor> meteors_;
  void DiskFaultsAt(std::int64_t nowMs);
  std::size_t meteorsWritten_ = 0;
  bool clockChanged_ = false;
  bool nightFolderMade_ = false;
  std::optional<std::int64_t> logRestartAtMs_;  // MetRec begins a new log then,
  std::optional<std::size_t> logRestartIndex_;  // before this meteor

  std::string log_;
  std::optional<std::int64_t> wholeCopyAtMs_;  // the log copy, cut short, is made whole then
  std::vector<ScriptRun> runs_;
  int overlaps_ = 0;
  int wrongImages_ = 0;
};

}  // namespace vantrel::sim
