#pragma once

#include "app/options.h"

namespace vantrel {

// Runs the station with no window until SIGINT or SIGTERM; returns the exit code.
int RunHeadless(const Options& options);

}  // namespace vantrel
