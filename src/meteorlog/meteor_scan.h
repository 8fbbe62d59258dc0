#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/text_file.h"

namespace vantrel {

struct MeteorFirstLine {
  std::string number;
  std::string line;
  bool ended = true;  // the line's line feed was read
};

// An entry's second line, and whether the entry stands whole in the log.
struct MeteorSecondLine {
  std::string line;
  // The log ends inside the entry: inside its first line, right after it, or
  // inside its second line (unless that line is another entry's first). A log
  // copied while MetRec writes an entry ends so.
  bool cutShort = false;
};

// Reads the log on from its current line to the first line of an entry
// ("Meteor #" at character 10) whose number `isNew` accepts; `isNew` sees the
// number and the whole line, and may throw to end the scan at that line. The
// reader is left on the entry's second line.
std::optional<MeteorFirstLine> FindNextMeteor(
    TextReader& log,
    const std::function<bool(const std::string& number, std::string_view line)>& isNew);

// The entries from the reader's line on whose number is above `number`: how
// many, and the number and time text of the first. Entries whose number is
// not a whole number are passed over.
struct LaterEntries {
  std::size_t count = 0;
  std::string firstNumber, firstTime;
};
LaterEntries CountEntriesAbove(TextReader& log, std::int64_t number);

// Reads the second line of the entry that FindNextMeteor found ("" at the end).
MeteorSecondLine ReadSecondLine(TextReader& log, const MeteorFirstLine& first);

// Whether characters 10-17 of a line are "Meteor #".
bool IsEntryFirstLine(std::string_view line);

}  // namespace vantrel
