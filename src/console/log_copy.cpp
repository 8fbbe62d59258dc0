/*
 * Starts the log-copy script unless the previous launch still runs, in which case it leaves a note
 * with the start time and the minutes elapsed.
 */
#include "console/log_copy.h"

#include <chrono>
#include <string>

#include "console/station_paths.h"
#include "console/tform1.h"

namespace vantrel {

void LogCopy::Launch() {
  const StationServices& services = form_.Services();
  // An id of 0 means there is no launch to wait for, so the script is started.
  if (last_ != 0 && services.launcher.IsRunning(last_)) {
    // Keyed by launch id, so a later run that hangs is told again.
    if (told_.First("hang", std::to_string(last_))) {
      // From the monotonic clock: the civil one jumps at a daylight-saving change.
      const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(
          std::chrono::milliseconds(services.clock.ElapsedMs() - startMs_));
      form_.Note(std::string("the log-copy script ") + kLogCopyScript + " started at " +
                 ClockText(start_) + " has been running for " + std::to_string(minutes.count()) +
                 " minutes; the log copy is read as it stands");
    }
    return;
  }
  start_ = services.clock.Now();
  startMs_ = services.clock.ElapsedMs();
  last_ = form_.LaunchScript(kLogCopyScript);
}

}  // namespace vantrel
