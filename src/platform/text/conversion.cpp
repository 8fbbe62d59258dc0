/*
 * Reads whole numbers from text without the locale. TryStrToInt holds the signed 32-bit rules,
 * with a short path for plain digits and a general one for spaces, signs and hexadecimal; StrToInt
 * turns its empty result into a StationError. DecimalDigits takes unsigned digits alone.
 */
#include "platform/text/conversion.h"

#include <charconv>

#include "platform/station_error.h"

namespace vantrel {
namespace {

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value;
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(const std::string& text) {
  // Plain decimal digits, too few to overflow: every meteor number of a log.
  if (!text.empty() && text.size() <= 9) {
    std::int32_t value = 0;
    bool digits = true;
    for (char c : text) {
      if (c < '0' || c > '9') {
        digits = false;
        break;
      }
      value = value * 10 + (c - '0');
    }
    if (digits) return value;
  }
  // Starts over from the first character, since a text such as "-5" or "$1F" fails the digit check
  // above.
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == text.size()) return std::nullopt;
  // The negative side reaches one further: "-$80000000" gives magnitude 2147483648 and passes,
  // while "$80000000" does not.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * base + digit;
    // Checked after each digit, so the magnitude never grows far enough to overflow 64 bits.
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t StrToInt(const std::string& text) {
  if (const auto value = TryStrToInt(text)) return *value;
  throw StationError("'" + text + "' is not a valid integer value");
}

std::optional<std::uint64_t> DecimalDigits(std::string_view text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Stopping short refuses "12a"; a value beyond 64 bits comes back as an error.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace vantrel
