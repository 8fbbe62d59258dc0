#include "gui/station_text.h"

#include "platform/text_encoding.h"

namespace vantrel {
namespace {

constexpr unsigned char kDegreeByte = 0xF8;
constexpr char16_t kDegreeSign = u'\u00B0';

}  // namespace

QString ShowStationText(const std::string& bytes) {
  return QString::fromStdString(StationTextAsUtf8(bytes));
}

std::string StationTextFrom(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (QChar c : text) {
    if (c.unicode() == kDegreeSign)
      bytes += static_cast<char>(kDegreeByte);
    else if (c.unicode() < 256)
      bytes += static_cast<char>(c.unicode());
    else
      bytes += '?';
  }
  return bytes;
}

}  // namespace vantrel
