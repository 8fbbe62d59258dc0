#include "meteorlog/read_metrec_log.h"

namespace vantrel {

std::string_view Copy(std::string_view text, std::size_t position, std::size_t count) {
  if (position == 0) position = 1;
  if (position > text.size()) return {};
  return text.substr(position - 1, count);
}

std::string ReadMetrecLog(std::string_view line, std::string_view start, std::string_view end) {
  std::string value;
  const std::size_t length = line.size();
  for (std::size_t i = 0; i < length; ++i) {
    if (line.substr(i, start.size()) != start) continue;
    std::size_t j = i + start.size();
    while (j < length && line.substr(j, end.size()) != end) value += line[j++];
  }
  return value;
}

}  // namespace vantrel
