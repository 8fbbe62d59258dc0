/*
 * Looks up a file of the embedded kit by its exact name and returns the text as a string of its
 * own.
 */
#include "app/station_kit.h"

#include "platform/station_error.h"

namespace vantrel {

std::string StationKitTemplate(std::string_view name) {
  const auto& kit = EmbeddedStationKit();
  const auto found = kit.find(name);
  if (found == kit.end())
    throw StationError("the station kit built into this program has no " + std::string(name));
  return std::string(found->second);
}

}  // namespace vantrel
