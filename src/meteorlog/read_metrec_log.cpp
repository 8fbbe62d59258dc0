/*
 * Takes pieces out of a log line by marker or by 1-based position; a missing marker or a position
 * past the end gives an empty result.
 */
#include "meteorlog/read_metrec_log.h"

#include <algorithm>

namespace vantrel {

std::string_view Copy(std::string_view text, std::size_t position, std::size_t count) {
  if (position == 0) position = 1;
  if (position > text.size()) return {};
  return text.substr(position - 1, count);
}

std::string ReadMetrecLog(std::string_view line, std::string_view start, std::string_view end) {
  std::string value;
  // The search resumes inside the last piece, so pieces can overlap: "a=1a=2;" read from "a=" to
  // ";" gives "1a=2" and then "2", together "1a=22".
  for (std::size_t i = line.find(start); i != std::string_view::npos; i = line.find(start, i + 1)) {
    const std::size_t from = i + start.size();
    const std::size_t stop = std::min(line.find(end, from), line.size());
    value.append(line.substr(from, std::min(stop - from, kLongestLogField - value.size())));
    if (value.size() == kLongestLogField) break;
  }
  return value;
}

}  // namespace vantrel
