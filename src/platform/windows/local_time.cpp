/*
 * Breaks a time into local calendar fields with the Windows localtime_s.
 */
#include "platform/local_time.h"

namespace vantrel {

std::tm LocalCalendar(std::time_t seconds) {
  std::tm local{};
  localtime_s(&local, &seconds);
  return local;
}

}  // namespace vantrel
