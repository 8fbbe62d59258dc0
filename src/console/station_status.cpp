/*
 * Keeps one text per part and rebuilds the line from the non-empty ones, in the enum's order, at
 * every Set.
 */
#include "console/station_status.h"

#include "console/station_view.h"

namespace vantrel {

void StationStatus::Set(Part part, std::string text) {
  parts_[part] = std::move(text);
  view_.Status(Line());
}

std::string StationStatus::Line() const {
  std::string line;
  for (const std::string& part : parts_) {
    if (part.empty()) continue;
    if (!line.empty()) line += "; ";
    line += part;
  }
  return line;
}

}  // namespace vantrel
