#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/launcher.h"

namespace vantrel {

// What a feature asks of the station as a whole: to tell the operator, to
// keep a line in the journal, to launch a script, to wait.
class StationActions {
 public:
  virtual ~StationActions() = default;
  // Something the operator should know, once: shown and kept in the journal.
  virtual void Note(const std::string& message) = 0;
  // A failure, shown in the error box and kept in the journal; the task goes on.
  virtual void ReportFailure(const std::string& message) = 0;
  virtual void JournalLine(const std::string& text, const std::vector<std::string>& more = {}) = 0;
  // Launches a script in the current directory; 0 when it could not start
  // (told once until it starts again). With `keepOutput`, what the script
  // prints is kept by the launcher (see Launcher::TakeOutput).
  virtual LaunchId LaunchScript(const std::string& path, bool keepOutput = false) = 0;
  virtual void Wait(std::uint32_t milliseconds) = 0;
  virtual void Repaint() = 0;
};

}  // namespace vantrel
