#pragma once

#include <optional>
#include <string>

#include "console/pipeline/ledger_recorder.h"
#include "console/pipeline/publisher_window.h"
#include "console/station_actions.h"
#include "meteorlog/meteor_record.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/launcher.h"
#include "platform/local_time.h"

namespace vantrel {

// The upload script of the meteor published last: launched with its start
// kept in the ledger, waited for, and once it has ended, its end kept in the
// ledger and what it printed in the journal.
class UploadScriptRun {
 public:
  // All given live as long as the run. `journal`: the station keeps a
  // journal, where what the script printed goes.
  UploadScriptRun(StationClock& clock, FileSystem& fileSystem, Launcher& launcher, bool journal,
                  StationActions& actions, PublisherWindow& window, LedgerRecorder& recorder);

  struct Started {
    bool started = false;
    LocalTime at{};
    std::string beganUtc;  // "YYYYMMDDhhmmss", when the clock's offset is known
    bool keepsOutput = false;
  };
  // Launches the script written for the meteor.
  Started Start(const MeteorRecord& meteor, const std::string& night);
  bool Running() const;
  // Once it has ended: its end in the ledger, what it printed in the journal.
  void Settle();

  // After a restart: a script found running, whose start the ledger holds
  // (`started`, when it says), or not (then it is kept now).
  void Follow(LaunchId running, LocalTime started);
  void FollowUnrecorded(LaunchId running, const MeteorRecord& meteor, const std::string& night);
  // The meteor of the ledger's last launch, whose end is kept once it has ended.
  void Remember(const MeteorRecord& meteor, const std::string& night);
  // Whether this run knows the meteor's script: launched, followed or remembered.
  bool Knows(const MeteorRecord& meteor) const;
  // The script on disk is the meteor's, and its last step has emptied the
  // upload folder of the meteor's snippet.
  bool RanFor(const MeteorRecord& meteor);

  LaunchId Id() const { return id_; }
  LocalTime StartedAt() const { return startedAt_; }

 private:
  void CollectOutput();
  void ClearOldOutput();

  StationClock& clock_;
  FileSystem& fileSystem_;
  Launcher& launcher_;
  const bool journal_;
  StationActions& actions_;
  PublisherWindow& window_;
  LedgerRecorder& recorder_;
  LaunchId id_ = 0;
  LocalTime startedAt_{};
  // The meteor of the script launched last, and its night, until the ledger
  // holds that the script ended.
  std::optional<MeteorRecord> meteor_;
  std::string night_;
  // The meteor whose script's output is being kept for the journal.
  std::string outputFor_;
  LaunchId outputOf_ = 0;
  bool oldOutputCleared_ = false;
};

// The ledger's words for the process of a launch: "process 1234".
std::string ProcessText(Launcher& launcher, LaunchId id);

}  // namespace vantrel
