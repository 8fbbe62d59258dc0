#pragma once

#include <string>

#include "platform/local_time.h"

namespace vantrel {

// The standard local text of a moment: short date, a space, long time; at
// exactly midnight the space and the time are left out.
class DateTimeText {
 public:
  virtual ~DateTimeText() = default;
  virtual std::string Format(LocalTime moment) = 0;
};

// strftime patterns for the short date and the long time.
struct DateTimeFormats {
  std::string shortDate = "%Y-%m-%d";
  std::string longTime = "%H:%M:%S";
};

std::string FormatDateTime(LocalTime moment, const DateTimeFormats& formats);
// The moment at which the standard text leaves out the time.
bool IsMidnight(const CivilFields& civil);

// Fixed formats, as in the C locale.
class FixedDateTimeText : public DateTimeText {
 public:
  explicit FixedDateTimeText(DateTimeFormats formats = {}) : formats_(std::move(formats)) {}
  std::string Format(LocalTime moment) override { return FormatDateTime(moment, formats_); }

 private:
  DateTimeFormats formats_;
};

// The system's regional formats: on Windows the user's settings (read at each
// call, so a change of settings takes effect at once); elsewhere the LC_TIME
// locale's, except the C/POSIX locale, which gets "%Y-%m-%d" and "%H:%M:%S".
class SystemDateTimeText : public DateTimeText {
 public:
  SystemDateTimeText();
  std::string Format(LocalTime moment) override;

 private:
  DateTimeFormats formats_;
};

}  // namespace vantrel
