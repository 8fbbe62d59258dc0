#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/text_file.h"

namespace vantrel {

struct MeteorFirstLine {
  std::string number;
  std::string line;
};

// Reads the log on from its current line to the first line of an entry
// ("Meteor #" at character 10) whose number `isNew` accepts. `isNew` may throw
// to end the scan at that line. The reader is left on the entry's second line.
std::optional<MeteorFirstLine> FindNextMeteor(
    TextReader& log, const std::function<bool(const std::string& number)>& isNew);

}  // namespace vantrel
