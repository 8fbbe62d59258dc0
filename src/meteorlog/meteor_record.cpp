/*
 * Cuts an entry's two lines into text fields between fixed markers and joins them again as a line
 * for the list. No field is converted to a number, and one whose opening marker is missing stays
 * empty, so parsing itself rejects nothing.
 */
#include "meteorlog/meteor_record.h"

#include "meteorlog/read_metrec_log.h"

namespace vantrel {
namespace {

constexpr char kDegreeByte = '\xF8';

std::string DegreesSpelledOut(const std::string& text) {
  std::string out;
  // Each degree byte adds two characters, so the spare 8 cover four of them without a new
  // allocation.
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == kDegreeByte)
      out += "deg";
    else
      out += c;
  }
  return out;
}

}  // namespace

MeteorRecord ParseMeteorEntry(const std::string& number, const std::string& firstLine,
                              const std::string& secondLine) {
  MeteorRecord meteor;
  meteor.number = number;
  meteor.timeText = Copy(firstLine, 1, 9);
  meteor.timeDigits = EntryTimeDigits(firstLine);
  meteor.frames = ReadMetrecLog(firstLine, "frames=", " d");
  meteor.velocity = ReadMetrecLog(firstLine, "vel=", "/s");
  meteor.duration = ReadMetrecLog(firstLine, "dur=", " pi");
  meteor.shower = ReadMetrecLog(secondLine, "shower=", " br");
  meteor.brightness = ReadMetrecLog(secondLine, "bright=", "mag");
  // The shower must be read before this, since it picks the marker the position follows: "mag" for
  // SPO, "/s" for the others. The comparison works because the end marker " br" takes in the
  // space: "shower=SPO bright=" yields "SPO" exactly.
  const std::string position = meteor.shower == "SPO" ? ReadMetrecLog(secondLine, "mag", "acc")
                                                      : ReadMetrecLog(secondLine, "/s", "acc");
  meteor.positionText = DegreesSpelledOut(position);
  return meteor;
}

std::string MeteorLine(const MeteorRecord& m) {
  return m.number + "     " + m.timeText + "      " + m.shower + "      " + m.brightness +
         "      " + m.positionText + "      " + m.frames + "      " + m.velocity + "     " +
         m.duration;
}

bool HasSnapshotTime(const MeteorRecord& meteor) {
  // A line cut short gives fewer digits: "12:3" yields "123".
  if (meteor.timeDigits.size() != 6) return false;
  for (char c : meteor.timeDigits)
    if (c < '0' || c > '9') return false;
  return true;
}

// "23:15:42" gives "231542"; the separators are skipped unchecked.
std::string EntryTimeDigits(std::string_view firstLine) {
  return std::string(Copy(firstLine, 1, 2)) + std::string(Copy(firstLine, 4, 2)) +
         std::string(Copy(firstLine, 7, 2));
}

}  // namespace vantrel
