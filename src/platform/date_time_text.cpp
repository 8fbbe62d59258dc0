/*
 * Turns a moment into civil fields, those into a std::tm, and formats date and time with two
 * separate strftime patterns.
 */
#include "platform/date_time_text.h"

#include <ctime>

namespace vantrel {
namespace {

std::string Strftime(const std::string& pattern, const std::tm& fields) {
  // strftime returns 0 both for an empty result and for one that does not fit the buffer; either
  // way the text is empty.
  if (pattern.empty()) return {};
  char buffer[256];
  const std::size_t length = std::strftime(buffer, sizeof buffer, pattern.c_str(), &fields);
  return std::string(buffer, length);
}

std::tm ToTm(const CivilFields& civil) {
  std::tm fields{};
  // std::tm counts years from 1900 and months from 0, so December 2026 becomes 126 and 11.
  fields.tm_year = civil.year - 1900;
  fields.tm_mon = civil.month - 1;
  fields.tm_mday = civil.day;
  fields.tm_hour = civil.hour;
  fields.tm_min = civil.minute;
  fields.tm_sec = civil.second;
  fields.tm_wday = civil.weekday;
  fields.tm_yday = civil.dayOfYear;
  // Negative means that it is not known whether summer time applies.
  fields.tm_isdst = -1;
  return fields;
}

}  // namespace

bool IsMidnight(const CivilFields& civil) {
  return civil.hour == 0 && civil.minute == 0 && civil.second == 0;
}

std::string FormatDateTime(LocalTime moment, const DateTimeFormats& formats) {
  const CivilFields civil = ToCivil(moment);
  const std::tm fields = ToTm(civil);
  std::string text = Strftime(formats.shortDate, fields);
  if (!IsMidnight(civil)) text += " " + Strftime(formats.longTime, fields);
  return text;
}

}  // namespace vantrel
