#pragma once

#include <string>

#include "platform/date_time_text.h"
#include "platform/local_time.h"

namespace vantrel {

// Which observing night a moment belongs to: before noon the night that began
// the previous evening, from noon on the night that begins this evening.
struct NightDates {
  std::string eveningText;  // standard date-time text of the evening
  std::string morningText;  // standard date-time text of the following morning
  std::string nightDate;    // the evening's date, YYYYMMDD
  std::string eveningDate;  // the evening's date, YYYY-MM-DD
  std::string morningDay;   // the morning's day of month, DD
};

NightDates ComputeNightDates(LocalTime now, DateTimeText& dateTimeText);

}  // namespace vantrel
