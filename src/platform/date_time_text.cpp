#include "platform/date_time_text.h"

#include <clocale>
#include <ctime>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
#include <langinfo.h>
#endif

namespace vantrel {
namespace {

std::string Strftime(const std::string& pattern, const std::tm& fields) {
  if (pattern.empty()) return {};
  char buffer[256];
  const std::size_t length = std::strftime(buffer, sizeof buffer, pattern.c_str(), &fields);
  return std::string(buffer, length);
}

std::tm ToTm(const CivilFields& civil) {
  std::tm fields{};
  fields.tm_year = civil.year - 1900;
  fields.tm_mon = civil.month - 1;
  fields.tm_mday = civil.day;
  fields.tm_hour = civil.hour;
  fields.tm_min = civil.minute;
  fields.tm_sec = civil.second;
  fields.tm_wday = civil.weekday;
  fields.tm_yday = civil.dayOfYear;
  fields.tm_isdst = -1;
  return fields;
}

bool IsMidnight(const CivilFields& civil) {
  return civil.hour == 0 && civil.minute == 0 && civil.second == 0;
}

#ifndef _WIN32
bool IsPlainCLocale(std::string_view name) {
  return name == "C" || name == "POSIX" || name.starts_with("C.");
}
#endif

}  // namespace

std::string FormatDateTime(LocalTime moment, const DateTimeFormats& formats) {
  const CivilFields civil = ToCivil(moment);
  const std::tm fields = ToTm(civil);
  std::string text = Strftime(formats.shortDate, fields);
  if (!IsMidnight(civil)) text += " " + Strftime(formats.longTime, fields);
  return text;
}

SystemDateTimeText::SystemDateTimeText() {
#ifndef _WIN32
  const char* name = std::setlocale(LC_TIME, nullptr);
  if (name && !IsPlainCLocale(name)) {
    formats_.shortDate = nl_langinfo(D_FMT);
    formats_.longTime = nl_langinfo(T_FMT);
  }
#endif
}

std::string SystemDateTimeText::Format(LocalTime moment) {
#ifdef _WIN32
  const CivilFields civil = ToCivil(moment);
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(civil.year);
  time.wMonth = static_cast<WORD>(civil.month);
  time.wDay = static_cast<WORD>(civil.day);
  time.wDayOfWeek = static_cast<WORD>(civil.weekday);
  time.wHour = static_cast<WORD>(civil.hour);
  time.wMinute = static_cast<WORD>(civil.minute);
  time.wSecond = static_cast<WORD>(civil.second);
  char date[128] = "";
  char clock[128] = "";
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date, sizeof date);
  std::string text = date;
  if (!IsMidnight(civil)) {
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, nullptr, clock, sizeof clock);
    text += " ";
    text += clock;
  }
  return text;
#else
  return FormatDateTime(moment, formats_);
#endif
}

}  // namespace vantrel
