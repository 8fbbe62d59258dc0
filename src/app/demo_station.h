#pragma once

#include <filesystem>
#include <string>

#include "platform/local_time.h"

namespace vantrel {

// A drive C: laid out for a demonstration: a station, tonight's MetRec night
// directory, and scripts that stand for MetRec (each log copy adds the next
// meteor to the log and its snapshot to the night directory) and for the
// upload script's outside tools.
struct DemoStation {
  std::filesystem::path driveC;
  std::filesystem::path batchRunner;  // runs the upload script's stand-in
};

DemoStation LayOutDemoStation(const std::filesystem::path& directory, LocalTime startTime,
                              int meteors = 40);

}  // namespace vantrel
