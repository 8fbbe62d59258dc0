#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// The values of one meteor entry of MetRec's log, as texts.
struct MeteorRecord {
  std::string number;
  std::string timeText;    // hh:mm:ss and the separator after it
  std::string timeDigits;  // hhmmss
  std::string frames;
  std::string velocity;
  std::string duration;
  std::string shower;
  std::string brightness;
  std::string positionText;  // MetRec's degree byte 0xF8 written as "deg"

  bool operator==(const MeteorRecord&) const = default;
};

// Parses an entry's two lines; `secondLine` is empty for an entry cut short
// at the end of the log.
MeteorRecord ParseMeteorEntry(const std::string& number, const std::string& firstLine,
                              const std::string& secondLine);

// Characters 1-2, 4-5 and 7-8 of an entry's first line: its time digits.
std::string EntryTimeDigits(std::string_view firstLine);

// The line of the meteor list.
std::string MeteorLine(const MeteorRecord& meteor);

// Whether the time digits name a snapshot: six decimal digits.
bool HasSnapshotTime(const MeteorRecord& meteor);

}  // namespace vantrel
