#include "gui/station_text.h"

namespace vantrel {
namespace {

constexpr unsigned char kDegreeByte = 0xF8;
constexpr char16_t kDegreeSign = u'\u00B0';

}  // namespace

QString ShowStationText(const std::string& bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    text += value == kDegreeByte ? QChar(kDegreeSign) : QChar(value);
  }
  return text;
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
