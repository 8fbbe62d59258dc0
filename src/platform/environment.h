#pragma once

#include <string>

namespace vantrel {

// An environment variable's value in UTF-8; empty when it is not set.
std::string EnvironmentValue(const char* name);

}  // namespace vantrel
