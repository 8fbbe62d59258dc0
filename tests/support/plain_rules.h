#pragma once

// The reader's and the scan's rules written out plainly, a byte and a line at
// a time, to check the real ones against.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "meteorlog/read_metrec_log.h"

namespace vantrel::testing {

// The text-file rules, a byte at a time: a line ends at a line feed, carriage
// returns are dropped, a Ctrl-Z ends the file.
inline std::vector<std::string> PlainLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (char c : bytes) {
    if (c == '\x1a') break;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
    } else {
      open = true;
      if (c != '\r') line += c;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

// The first entry whose number `isNew` accepts, and the line after it.
struct PlainFound {
  std::string number, line, second;
};
inline std::optional<PlainFound> PlainScan(const std::vector<std::string>& lines,
                                           const std::function<bool(const std::string&)>& isNew) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Copy(lines[i], 10, 8) != "Meteor #") continue;
    const std::string number = ReadMetrecLog(lines[i], "Meteor #", " at");
    if (!isNew(number)) continue;
    return PlainFound{number, lines[i], i + 1 < lines.size() ? lines[i + 1] : ""};
  }
  return std::nullopt;
}

}  // namespace vantrel::testing
