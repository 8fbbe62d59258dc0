#pragma once

#include <string>

namespace vantrel {

// `value` with `decimals` digits after a full stop, whatever the locale.
std::string FixedDecimal(double value, int decimals);

}  // namespace vantrel
