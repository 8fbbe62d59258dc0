#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/options.h"

namespace vantrel {

// What a front-end brings to the program: whether it can show its window
// here, and running the station in it until it closes.
struct WindowFrontEnd {
  std::function<bool()> available;
  std::function<int(const Options&)> run;
  // Brings the window of the station that already runs to the front, where
  // the front-end can.
  std::function<void()> raiseRunning = {};
  // Why there is no window when none can be shown, told before the station
  // runs headless.
  std::string noWindow = "no display";
};

// The program, whatever its front-end: the options, --init-station,
// --report, the demo, and the station headless or in the window. Returns the
// exit code; a failure that keeps the station from starting is printed.
int RunProgram(const std::vector<std::string>& arguments, const WindowFrontEnd& window);

// Whether a window can be shown here: an X or Wayland display, or a Qt
// platform named.
bool DisplayAvailable();

// Takes from the environment only the time's text and the character type:
// numbers are always written and read with a full stop. A toolkit that sets
// the whole locale itself calls this again.
void TakeLocaleFromEnvironment();

}  // namespace vantrel
