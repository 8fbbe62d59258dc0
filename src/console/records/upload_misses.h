#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "meteorlog/meteor_record.h"

namespace vantrel {

// What the night's upload checks found missing, and what each miss costs.
// The running station and a restart reading the ledger go by these rules
// alike, so that a restart counts a meteor's tries as the station did.
class UploadMisses {
 public:
  enum class Cost {
    kNone,         // found on the server: its tries start again
    kNoTry,        // the server's fault, or a launch a restart could not tell
    kUploadsFail,  // the next meteor missed as well: the uploads fail for every meteor
    kTry,          // a try spent on the meteor's own account
    kWaitsLonger,  // its tries are spent: it waits behind newer meteors, longer each time
  };
  struct Outcome {
    Cost cost = Cost::kNone;
    int misses = 0;  // on the meteor's own account, since it was last found there
    // The meteor missed before, whose tries are given back now that the
    // uploads fail for every meteor: it is published again too.
    std::optional<MeteorRecord> givenBack;
    bool uploadsAgain = false;  // found on the server after the uploads failed
    // How long the meteor waits before it is published again.
    std::int64_t waitMs = 0;
  };
  // The wait after a meteor's `misses`-th miss once its tries are spent: 5
  // minutes, doubled at each miss, at most an hour.
  static std::int64_t WaitAfterMisses(int misses);

  Outcome OnServer(const MeteorRecord& meteor);
  // `serverFault`: the server could not be reached or logged in to, or did
  // not answer. `launchUnknown`: the station stopped before it knew whether
  // the script started.
  Outcome Missing(const MeteorRecord& meteor, bool serverFault, bool launchUnknown);
  // A check that could not tell: the miss before is no longer the last one.
  void NotChecked();
  // A meteor whose snapshot never came: the only one given up.
  void GiveUp(const MeteorRecord& meteor);
  void Clear();

  bool UploadsFail() const { return uploadsFail_; }
  const std::optional<MeteorRecord>& LastMiss() const { return lastMiss_; }
  const std::set<std::string>& GivenUp() const { return givenUp_; }
  const std::map<std::string, int>& Misses() const { return misses_; }

 private:
  std::map<std::string, int> misses_;  // by "number hhmmss"
  std::set<std::string> givenUp_;
  std::optional<MeteorRecord> lastMiss_;  // the last miss on a meteor's own account
  bool uploadsFail_ = false;
};

}  // namespace vantrel
