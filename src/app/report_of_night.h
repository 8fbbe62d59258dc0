#pragma once

#include <string>

#include "app/options.h"

namespace vantrel {

// vantrel --report YYYYMMDD: writes that night's report from its journal, its
// records and the log copy, without running the station. Returns the exit code.
int WriteReportOfNight(const Options& options, const std::string& night);

}  // namespace vantrel
