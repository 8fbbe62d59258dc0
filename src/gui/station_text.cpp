/*
 * Decodes in two steps: station bytes to UTF-8, then to QString.
 */
#include "gui/station_text.h"

#include "platform/text/text_encoding.h"

namespace vantrel {

QString ShowStationText(const std::string& bytes) {
  return QString::fromStdString(StationTextAsUtf8(bytes));
}

}  // namespace vantrel
