/*
 * Gives no system error number, whatever the error code.
 */
#include "platform/io_errors.h"

namespace vantrel {

std::optional<int> SystemErrorNumber(const std::error_code&) {
  return std::nullopt;
}

}  // namespace vantrel
