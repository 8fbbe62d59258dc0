/*
 * Reads environment variables, with an unset one given as empty text.
 */
#include <cstdlib>

#include "platform/environment.h"

namespace vantrel {

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace vantrel
