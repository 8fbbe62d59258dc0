// Field extraction and the whole-number conversion against plain versions of
// their rules. Input: a log line, a start marker and an end marker, separated
// by NUL bytes; the first 40 bytes are also converted as a whole number.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "meteorlog/read_metrec_log.h"
#include "platform/text/conversion.h"

namespace {

using vantrel::Copy;

// Every position where the start marker stands begins a piece that runs to
// the end marker or the line's end; the pieces are joined in line order.
std::string PlainField(std::string_view line, std::string_view start, std::string_view end) {
  std::string value;
  const std::size_t length = line.size();
  for (std::size_t i = 1; i <= length; ++i) {
    if (Copy(line, i, start.size()) != start) continue;
    for (std::size_t j = i + start.size(); Copy(line, j, end.size()) != end && j <= length; ++j)
      value += line[j - 1];
  }
  return value;
}

// Leading spaces, one optional sign, then decimal digits or a hexadecimal
// number after "$", "x", "X", "0x" or "0X", within a signed 32-bit integer.
std::optional<std::int32_t> PlainWholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (text.starts_with(prefix)) {
      base = 16;
      text.remove_prefix(prefix.size());
      break;
    }
  }
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  std::int64_t magnitude = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string_view NextPart(std::string_view& rest) {
  const std::size_t nul = rest.find('\0');
  const std::string_view part = rest.substr(0, nul);
  rest.remove_prefix(nul == std::string_view::npos ? rest.size() : nul + 1);
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string number(rest.substr(0, 40));
  const auto converted = vantrel::TryStrToInt(number);
  if (converted != PlainWholeNumber(number)) std::abort();

  const std::string_view line = NextPart(rest).substr(0, 2048);
  const std::string_view start = NextPart(rest);
  const std::string_view end = NextPart(rest);
  // An empty start marker stands at every position: the plain rules then
  // take time in the square of the line's length.
  if (start.empty() && line.size() > 256) return 0;
  const std::string field = vantrel::ReadMetrecLog(line, start, end);
  const std::string plain = PlainField(line, start, end);
  if (field != plain.substr(0, vantrel::kLongestLogField)) std::abort();
  return 0;
}
