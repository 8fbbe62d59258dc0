/*
 * Formats through std::to_chars, which knows no locale; a result longer than the 64 bytes, such as
 * that of 1e70, gives "0".
 */
#include "platform/text/decimal_text.h"

#include <charconv>

namespace vantrel {

std::string FixedDecimal(double value, int decimals) {
  char text[64];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return error == std::errc() ? std::string(text, end) : "0";
}

}  // namespace vantrel
