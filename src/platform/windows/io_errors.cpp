/*
 * Yields an error's number only when it belongs to the system category.
 */
#include "platform/io_errors.h"

namespace vantrel {

std::optional<int> SystemErrorNumber(const std::error_code& error) {
  if (error.category() == std::system_category()) return error.value();
  return std::nullopt;
}

}  // namespace vantrel
