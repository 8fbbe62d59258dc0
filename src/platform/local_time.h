#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

namespace vantrel {

// A moment of the station's local (civil) time, without a zone: adding a day
// moves the calendar date by one and keeps the time of day.
using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

struct CivilFields {
  int year = 0;
  int month = 0;  // 1-12
  int day = 0;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 0;    // 0 = Sunday
  int dayOfYear = 0;  // 0-365
};

CivilFields ToCivil(LocalTime moment);
LocalTime FromCivil(int year, int month, int day, int hour, int minute, int second);
LocalTime AddDays(LocalTime moment, int days);

// "hh:mm:ss".
std::string ClockText(LocalTime moment);
// "YYYY-MM-DD hh:mm:ss", as ParseLocalTime reads it.
std::string LocalTimeText(LocalTime moment);

// The moment in UT, `offsetMinutes` behind it, as "YYYYMMDDhhmmss" (whole
// seconds, cut down).
std::string UtcDigits(LocalTime moment, int offsetMinutes);

// "YYYY-MM-DD hh:mm:ss"; throws StationError for anything else.
LocalTime ParseLocalTime(const std::string& text);

// The system's current local time.
LocalTime SystemLocalNow();

// How far the system's local time is ahead of UT now, in minutes.
int UtcOffsetMinutesNow();

// The local calendar fields of a moment of the system clock (thread-safe).
std::tm LocalCalendar(std::time_t seconds);

}  // namespace vantrel
