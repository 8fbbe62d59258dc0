/*
 * Converts between LocalTime, calendar fields and text, and reads the system clock as local time.
 * ToCivil and FromCivil do the calendar work, and the text, parsing and clock functions are built
 * on them. LocalTime carries no zone, so an offset from UT is applied only where a caller passes
 * one.
 */
#include "platform/local_time.h"

#include <cstdio>

#include <ctime>

#include "platform/station_error.h"

namespace vantrel {

using namespace std::chrono;

CivilFields ToCivil(LocalTime moment) {
  // floor rounds towards the past even before 1970, so the time of day is never negative: one
  // millisecond before the epoch gives 1969-12-31 23:59:59.
  const auto day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss time{floor<seconds>(moment - day)};
  CivilFields fields;
  fields.year = static_cast<int>(date.year());
  fields.month = static_cast<int>(static_cast<unsigned>(date.month()));
  fields.day = static_cast<int>(static_cast<unsigned>(date.day()));
  fields.hour = static_cast<int>(time.hours().count());
  fields.minute = static_cast<int>(time.minutes().count());
  fields.second = static_cast<int>(time.seconds().count());
  fields.weekday = static_cast<int>(weekday{day}.c_encoding());
  // Counts days since 1 January, so 1 January is 0 and 1 February is 31.
  fields.dayOfYear = static_cast<int>((day - local_days{date.year() / January / 1}).count());
  return fields;
}

// Does not check its arguments; excess hours, minutes and seconds carry over, so second 60 becomes
// second 0 of the next minute. ParseLocalTime therefore checks ranges before calling it.
LocalTime FromCivil(int y, int mo, int d, int h, int mi, int s) {
  const local_days date{year{y} / month{static_cast<unsigned>(mo)} / day{static_cast<unsigned>(d)}};
  return LocalTime{date + hours{h} + minutes{mi} + seconds{s}};
}

LocalTime AddDays(LocalTime moment, int count) {
  return moment + days{count};
}

LocalTime ParseLocalTime(const std::string& text) {
  int y, mo, d, h, mi, s;
  char tail;
  // The final %c detects trailing text: "2024-03-05 10:00:00" fills six fields, while a "Z" after
  // it makes seven and is refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
    throw StationError("expected \"YYYY-MM-DD hh:mm:ss\": " + text);
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                            day{static_cast<unsigned>(d)}};
  // ok() knows month lengths and leap years, so 2023-02-29 is refused here rather than moved to 1
  // March by FromCivil.
  if (!date.ok() || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0)
    throw StationError("not a valid date and time: " + text);
  return FromCivil(y, mo, d, h, mi, s);
}

std::string ClockText(LocalTime moment) {
  const CivilFields t = ToCivil(moment);
  char text[48];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return text;
}

std::string LocalTimeText(LocalTime moment) {
  const CivilFields t = ToCivil(moment);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

std::string UtcDigits(LocalTime moment, int offsetMinutes) {
  // Subtracting the offset may change the date: 2023-03-01 01:30:00 with an offset of 120 gives
  // "20230228233000".
  const CivilFields t = ToCivil(moment - minutes(offsetMinutes));
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

LocalTime SystemLocalNow() {
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const std::tm local = LocalCalendar(seconds);
  // The calendar fields hold whole seconds only, so the milliseconds come from the clock itself.
  // Before 1970 the remainder can be negative and is then replaced by 0.
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()) % 1000;
  // std::tm counts years from 1900 and months from 0.
  return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                   local.tm_min, local.tm_sec) +
         milliseconds{millis.count() < 0 ? 0 : millis.count()};
}

int UtcOffsetMinutesNow() {
  const std::time_t now = std::time(nullptr);
  const std::tm local = LocalCalendar(now);
  // Reads the local fields as if they were UT, so the distance to the true time is the offset:
  // 14:00 local at 12:00 UT gives 7200 seconds, or 120 minutes. West of UT the result is negative.
  const LocalTime asLocal = FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                      local.tm_hour, local.tm_min, local.tm_sec);
  const auto localSeconds =
      std::chrono::duration_cast<std::chrono::seconds>(asLocal.time_since_epoch()).count();
  return static_cast<int>((localSeconds - static_cast<long long>(now)) / 60);
}

}  // namespace vantrel
