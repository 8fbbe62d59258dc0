#pragma once

#include <map>
#include <string>
#include <string_view>

namespace vantrel {

// The station kit's files (station/), built into the program: by file name.
const std::map<std::string_view, std::string_view>& EmbeddedStationKit();

// One file of the kit. Throws StationError when the program was built without it.
std::string StationKitTemplate(std::string_view name);

}  // namespace vantrel
