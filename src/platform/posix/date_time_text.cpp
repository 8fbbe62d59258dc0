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

// The program never sets its locale after start: these only read it.
SystemDateTimeText::SystemDateTimeText() {
  const char* name = std::setlocale(LC_TIME, nullptr);  // NOLINT(concurrency-mt-unsafe)
  if (name && !IsPlainCLocale(name)) {
    formats_.shortDate = nl_langinfo(D_FMT);  // NOLINT(concurrency-mt-unsafe)
    formats_.longTime = nl_langinfo(T_FMT);   // NOLINT(concurrency-mt-unsafe)
  }
}

std::string SystemDateTimeText::Format(LocalTime moment) {
  return FormatDateTime(moment, formats_);
}

}  // namespace vantrel
