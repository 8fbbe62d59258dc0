/*
 * Converts seconds to local calendar fields through localtime_r, which shares no static buffer.
 */
#include "platform/local_time.h"

namespace vantrel {

std::tm LocalCalendar(std::time_t seconds) {
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

}  // namespace vantrel
