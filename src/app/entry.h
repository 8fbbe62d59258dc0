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
  // Tells `message` (a station already runs on the drive) where the
  // front-end's operator sees it, and brings that station's window to the
  // front, where the front-end can. The message is printed on stderr first.
  std::function<void(const std::string& message)> alreadyRuns = {};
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
