#pragma once

#include <string>

#include "console/station_view.h"

namespace vantrel {

// What the Qt and Win32 windows share of the station's view: the status
// line's rule. A note shows there until the next change of what the station
// waits for; a standing status shows while it lasts, and its end clears the
// line only when it was shown. Each window draws the line its own way.
class WindowView : public StationView {
 public:
  void Note(const std::string& message) final {
    ShowStatusLine(message);
    statusShown_ = false;
  }
  void Status(const std::string& message) final {
    if (message.empty() && !statusShown_) return;
    ShowStatusLine(message);
    statusShown_ = !message.empty();
  }

 protected:
  virtual void ShowStatusLine(const std::string& text) = 0;

 private:
  bool statusShown_ = false;
};

}  // namespace vantrel
