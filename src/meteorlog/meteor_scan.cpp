#include "meteorlog/meteor_scan.h"

#include <cstring>

#include "meteorlog/read_metrec_log.h"
#include "platform/text/conversion.h"

namespace vantrel {
namespace {

constexpr std::string_view kMeteorMarker = "Meteor #";
constexpr std::size_t kMarkerEnd = 17;  // the marker stands at characters 10-17

// The number as ReadMetrecLog(line, "Meteor #", " at") extracts it. When the
// marker's '#' is the line's only one, the marker stands there alone and the
// number follows it directly.
std::string EntryNumber(std::string_view line) {
  constexpr std::size_t kHash = kMarkerEnd - 1;
  const bool onlyMarker = !std::memchr(line.data(), '#', kHash) &&
                          !std::memchr(line.data() + kMarkerEnd, '#', line.size() - kMarkerEnd);
  if (!onlyMarker) return ReadMetrecLog(line, "Meteor #", " at");
  const std::size_t end = std::min(line.find(" at", kMarkerEnd), line.size());
  return std::string(line.substr(kMarkerEnd, std::min(end - kMarkerEnd, kLongestLogField)));
}

}  // namespace

std::optional<MeteorFirstLine> FindNextMeteor(
    TextReader& log,
    const std::function<bool(const std::string& number, std::string_view line)>& isNew) {
  std::string clean;
  while (!log.Eof()) {
    // A line without '#' cannot hold the marker, carriage returns or not.
    const std::string_view raw = log.ReadRawLineWith('#');
    if (raw.empty()) break;  // no line left that holds one
    // Carriage returns are dropped from a line, which moves the characters
    // after them; most lines have one only at their end.
    std::string_view line = raw;
    const bool returnInHead = std::memchr(raw.data(), '\r', std::min(raw.size(), kMarkerEnd));
    if (returnInHead) {
      RemoveCarriageReturns(raw, clean);
      line = clean;
    }
    if (!IsEntryFirstLine(line)) continue;
    if (!returnInHead) {
      const std::size_t firstReturn = raw.find('\r');
      if (firstReturn == raw.size() - 1) {
        line = raw.substr(0, firstReturn);
      } else if (firstReturn != std::string_view::npos) {
        RemoveCarriageReturns(raw, clean);
        line = clean;
      }
    }
    std::string number = EntryNumber(line);
    if (!isNew(number, line)) continue;
    return MeteorFirstLine{std::move(number), std::string(line), log.LastLineEnded()};
  }
  return std::nullopt;
}

MeteorSecondLine ReadSecondLine(TextReader& log, const MeteorFirstLine& first) {
  MeteorSecondLine second;
  if (!first.ended || log.Eof()) {
    second.cutShort = true;
    return second;
  }
  log.ReadLine(second.line);
  second.cutShort = !log.LastLineEnded() && !IsEntryFirstLine(second.line);
  return second;
}

bool IsEntryFirstLine(std::string_view line) {
  return Copy(line, 10, 8) == kMeteorMarker;
}

}  // namespace vantrel

namespace vantrel {

LaterEntries CountEntriesAbove(TextReader& log, std::int64_t number) {
  LaterEntries later;
  std::string line;
  while (!log.Eof()) {
    log.ReadLine(line);
    if (!IsEntryFirstLine(line)) continue;
    const std::string text = ReadMetrecLog(line, "Meteor #", " at");
    const auto value = TryStrToInt(text);
    if (!value || *value <= number) continue;
    if (later.count++ == 0) {
      later.firstNumber = text;
      later.firstTime = std::string(Copy(line, 1, 8));
    }
  }
  return later;
}

}  // namespace vantrel
