#pragma once

#include <string>

namespace vantrel {

// What the station's set-up asks of the window at start: to start it, to
// tell the operator, to hold publishing, and whose station it is.
class StationStart {
 public:
  virtual ~StationStart() = default;
  virtual void Start() = 0;
  virtual void Note(const std::string& message) = 0;
  virtual void ReportFailure(const std::string& message) = 0;
  // What holds publishing, told already.
  virtual void TellPublishingHeld(const std::string& blocker) = 0;
  virtual std::string StationName() const = 0;
};

}  // namespace vantrel
