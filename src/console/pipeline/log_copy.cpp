/*
 * Starts the log-copy script unless its last run still goes on, keeping that run's id and start
 * times for the note about a hung one.
 */
#include "console/pipeline/log_copy.h"

#include <chrono>
#include <string>

#include "console/station_paths.h"

namespace vantrel {

void LogCopy::Launch() {
  if (last_ != 0 && launcher_.IsRunning(last_)) {
    // Keyed by launch id, so a later run that hangs is told anew.
    if (told_.First("hang", std::to_string(last_))) {
      // From the monotonic clock: the civil one jumps at a daylight-saving change.
      const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(
          std::chrono::milliseconds(clock_.ElapsedMs() - startMs_));
      actions_.Note(std::string("the log-copy script ") + kLogCopyScript + " started at " +
                    ClockText(start_) + " has been running for " + std::to_string(minutes.count()) +
                    " minutes; the log copy is read as it stands");
    }
    return;
  }
  start_ = clock_.Now();
  started_ = true;
  startMs_ = clock_.ElapsedMs();
  // An id of 0 counts as no run: the next call launches again.
  last_ = actions_.LaunchScript(kLogCopyScript);
}

}  // namespace vantrel
