#pragma once

#include "app/options.h"

namespace vantrel {

// Runs the station in its Win32 window until the window closes; returns the exit code.
int RunWin32Window(const Options& options);

}  // namespace vantrel
