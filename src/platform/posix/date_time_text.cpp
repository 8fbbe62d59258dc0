/*
 * Formats moments with the date and time patterns of the process's LC_TIME locale, which the
 * constructor reads once.
 */
#include <langinfo.h>

#include <clocale>
#include <string_view>

#include "platform/date_time_text.h"

namespace vantrel {
namespace {

bool IsPlainCLocale(std::string_view name) {
  return name == "C" || name == "POSIX" || name.starts_with("C.");
}

}  // namespace

SystemDateTimeText::SystemDateTimeText() {
  const char* name = std::setlocale(LC_TIME, nullptr);
  // Under a plain locale, such as "C.UTF-8", formats_ keeps the values it was built with.
  if (name && !IsPlainCLocale(name)) {
    formats_.shortDate = nl_langinfo(D_FMT);
    formats_.longTime = nl_langinfo(T_FMT);
  }
}

std::string SystemDateTimeText::Format(LocalTime moment) {
  return FormatDateTime(moment, formats_);
}

}  // namespace vantrel
