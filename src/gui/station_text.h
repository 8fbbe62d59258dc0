#pragma once

#include <QString>
#include <string>

namespace vantrel {

// The station's texts as StationTextAsUtf8 shows them: the log's single
// bytes as Latin-1 (MetRec's degree byte 0xF8 as "°"), the system's UTF-8 as
// it is. Only the display decodes.
QString ShowStationText(const std::string& bytes);

}  // namespace vantrel
