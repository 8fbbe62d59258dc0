#pragma once

#include <QString>
#include <string>

namespace vantrel {

// The station's texts are single-byte: shown as Latin-1, except MetRec's
// degree byte 0xF8, shown as "°". Only the display decodes.
QString ShowStationText(const std::string& bytes);
// The operator's text as the station keeps it: "°" becomes 0xF8, other
// characters outside Latin-1 become "?".
std::string StationTextFrom(const QString& text);

}  // namespace vantrel
