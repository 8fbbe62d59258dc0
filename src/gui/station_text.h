#pragma once

#include <QString>
#include <string>

namespace vantrel {

// The station's texts as StationTextAsUtf8 shows them: the log's single
// bytes as Latin-1 (MetRec's degree byte 0xF8 as "°"), the system's UTF-8 as
// it is. Only the display decodes.
QString ShowStationText(const std::string& bytes);
// The operator's text as the station keeps it: UTF-8, as the system's texts
// and paths are, so that every character typed is kept.
std::string StationTextFrom(const QString& text);

}  // namespace vantrel
