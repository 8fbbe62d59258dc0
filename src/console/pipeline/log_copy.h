#pragma once

#include <cstdint>

#include "console/station_actions.h"
#include "console/told_once.h"
#include "platform/clock.h"
#include "platform/launcher.h"
#include "platform/local_time.h"

namespace vantrel {

// The log-copy script, started at each upload tick. One that has not ended
// is not started once more: hung ones would pile up, one per tick. The copy
// is then read as it stands, and the operator is told once per run.
class LogCopy {
 public:
  LogCopy(StationActions& actions, StationClock& clock, Launcher& launcher)
      : actions_(actions), clock_(clock), launcher_(launcher) {}

  void Launch();
  // Whether the last copy's script still runs: its copy may be cut short.
  bool Running() { return last_ != 0 && launcher_.IsRunning(last_); }
  // When the last copy's script was started ("YYYY-MM-DD hh:mm:ss"); empty before the first.
  std::string LastStart() const { return started_ ? LocalTimeText(start_) : ""; }

 private:
  StationActions& actions_;
  StationClock& clock_;
  Launcher& launcher_;
  LaunchId last_ = 0;
  LocalTime start_{};
  bool started_ = false;
  std::int64_t startMs_ = 0;
  ToldOnce told_;
};

}  // namespace vantrel
