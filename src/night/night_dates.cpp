/*
 * Splits time at noon to find the evening and morning of one night, then formats both through the
 * caller's DateTimeText.
 */
#include "night/night_dates.h"

#include <cstdio>

namespace vantrel {

NightDates ComputeNightDates(LocalTime now, DateTimeText& dateTimeText) {
  // At 02:30 on 15 December 2026 the evening is the 14th, giving "20261214", "2026-12-14" and
  // morning day "15".
  const bool beforeNoon = ToCivil(now).hour < 12;
  const LocalTime evening = beforeNoon ? AddDays(now, -1) : now;
  const LocalTime morning = beforeNoon ? now : AddDays(now, 1);
  const CivilFields eveningDate = ToCivil(evening);
  // The year is taken modulo 10000 so that it fits four digits.
  char nightDate[16];
  std::snprintf(nightDate, sizeof nightDate, "%04d%02d%02d", eveningDate.year % 10000,
                eveningDate.month, eveningDate.day);
  char eveningDay[16];
  std::snprintf(eveningDay, sizeof eveningDay, "%04d-%02d-%02d", eveningDate.year % 10000,
                eveningDate.month, eveningDate.day);
  char morningDay[4];
  std::snprintf(morningDay, sizeof morningDay, "%02d", ToCivil(morning).day);
  return {dateTimeText.Format(evening), dateTimeText.Format(morning), nightDate, eveningDay,
          morningDay};
}

}  // namespace vantrel
