#pragma once

#include "app/options.h"

namespace vantrel {

// Runs the station in its window until the window closes; returns the exit code.
int RunWindow(const Options& options);

}  // namespace vantrel
