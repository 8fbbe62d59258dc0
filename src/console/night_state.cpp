/*
 * Turns the night's progress into the state file's text and back, and a single meteor record into
 * one tab-separated line and back. Both directions go through MeteorFields, so writer and reader
 * share one field order. ParseNightState fills its result line by line and gives it out only at
 * the end, once the night, the last meteor and the closing line have been read; a fault in any
 * line discards what was read before it. ParseMeteorRecordLine only splits a line, and
 * IsPublishableRecord judges the values separately.
 */
#include "console/night_state.h"

#include "console/tab_fields.h"

#include <array>
#include <charconv>

#include "meteorlog/meteor_record.h"
#include "platform/conversion.h"
#include "platform/local_time.h"

namespace vantrel {
namespace {

constexpr std::string_view kFirstLine = "Vantrel night state 2";
// The first format, without the failures of the meteors that wait; still read.
constexpr std::string_view kFirstLineVersion1 = "Vantrel night state 1";
constexpr std::size_t kMeteorFields = 10;  // the record's nine texts and the reason

bool AllDigits(const std::string& text, std::size_t length) {
  if (text.size() != length) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The pointers lead into `w`, so it must outlive them and stay where it is. Their order is the
// order on disk: a change here makes files already written read into the wrong fields.
std::array<std::string*, kMeteorFields> MeteorFields(WaitingMeteor& w) {
  MeteorRecord& m = w.meteor;
  return {&m.number,   &m.timeText, &m.timeDigits, &m.frames,       &m.velocity,
          &m.duration, &m.shower,   &m.brightness, &m.positionText, &w.reason};
}

// The file is outside input: a value that a fresh scan of the log would have
// refused (a meteor number that is not a whole number, time digits that are
// not six digits, which stand in the upload script) makes the file damaged.
bool IsMeteorNumber(const std::string& number) {
  return TryStrToInt(number).has_value();
}

bool IsLastTimeDigits(const std::string& digits) {
  return digits.empty() || AllDigits(digits, 6);
}

bool IsLocalTimeText(const std::string& text) {
  try {
    // Printing the parsed time again lets through only the exact form that LocalTimeText writes,
    // not another spelling that the parser might take.
    return LocalTimeText(ParseLocalTime(text)) == text;
  } catch (const std::exception&) {
    return false;
  }
}

std::optional<int> Failures(const std::string& text) {
  int failures = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), failures);
  // The number must fill the whole text and be 0, 1 or 2, since a meteor with kTries (3) failures
  // no longer waits. Empty text and "2x" are refused.
  if (error != std::errc() || end != text.data() + text.size() || failures < 0 ||
      failures >= PublicationRetries::kTries)
    return std::nullopt;
  return failures;
}

}  // namespace

std::string MeteorRecordLine(const MeteorRecord& meteor) {
  WaitingMeteor waiting{meteor, ""};
  std::string line;
  const auto fields = MeteorFields(waiting);
  // Stopping one short leaves out the reason, which belongs to the waiting and not to the record.
  for (std::size_t i = 0; i + 1 < kMeteorFields; ++i)
    line += (i ? "\t" : "") + TabField(*fields[i]);
  return line;
}

std::optional<MeteorRecord> ParseMeteorRecordLine(std::string_view line) {
  const auto fields = SplitTabFields(line);
  if (!fields || fields->size() != kMeteorFields - 1) return std::nullopt;
  WaitingMeteor waiting;
  const auto targets = MeteorFields(waiting);
  for (std::size_t i = 0; i + 1 < kMeteorFields; ++i) *targets[i] = (*fields)[i];
  return waiting.meteor;
}

bool IsPublishableRecord(const MeteorRecord& meteor) {
  return IsMeteorNumber(meteor.number) && HasSnapshotTime(meteor);
}

std::string NightStateText(const NightState& state) {
  std::string text(kFirstLine);
  text += "\nnight\t" + TabField(state.night) + "\n";
  text += "last\t" + TabField(state.lastNumber) + "\t" + TabField(state.lastTimeDigits) + "\n";
  // A copy, since MeteorFields hands out pointers that can write.
  for (WaitingMeteor waiting : state.waiting) {
    text += "waiting";
    for (const std::string* field : MeteorFields(waiting)) text += "\t" + TabField(*field);
    text += "\t" + std::to_string(waiting.failures) + "\n";
  }
  return text + "end\n";
}

std::optional<NightState> ParseNightState(std::string_view text) {
  NightState state;
  bool first = true, haveNight = false, haveLast = false, ended = false, version1 = false;
  bool haveScript = false;
  while (!text.empty()) {
    const std::size_t lineEnd = text.find('\n');
    // A rest without a line feed was cut short, and nothing may follow the "end" line.
    if (lineEnd == std::string_view::npos || ended) return std::nullopt;
    const std::string_view line = text.substr(0, lineEnd);
    text.remove_prefix(lineEnd + 1);
    if (first) {
      version1 = line == kFirstLineVersion1;
      if (line != kFirstLine && !version1) return std::nullopt;
      first = false;
      continue;
    }
    const auto fields = SplitTabFields(line);
    if (!fields) return std::nullopt;
    const std::string& key = (*fields)[0];
    if (key == "end" && fields->size() == 1) {
      ended = true;
    } else if (key == "night" && fields->size() == 2 && !haveNight) {
      state.night = (*fields)[1];
      haveNight = AllDigits(state.night, 8);
      if (!haveNight) return std::nullopt;
    } else if (key == "last" && fields->size() == 3 && !haveLast) {
      state.lastNumber = (*fields)[1];
      state.lastTimeDigits = (*fields)[2];
      if (!IsMeteorNumber(state.lastNumber) || !IsLastTimeDigits(state.lastTimeDigits))
        return std::nullopt;
      haveLast = true;
    } else if (key == "waiting" && fields->size() == kMeteorFields + (version1 ? 1 : 2)) {
      // The key and ten texts make 11 fields in version 1; the failures make it 12 in version 2.
      WaitingMeteor waiting;
      const auto targets = MeteorFields(waiting);
      for (std::size_t i = 0; i < kMeteorFields; ++i) *targets[i] = (*fields)[i + 1];
      // A version 1 meteor keeps the default of one failure.
      if (!version1) {
        const auto failures = Failures(fields->back());
        if (!failures) return std::nullopt;
        waiting.failures = *failures;
      }
      if (!IsPublishableRecord(waiting.meteor)) return std::nullopt;
      state.waiting.push_back(std::move(waiting));
    } else if (key == "script" && fields->size() == 3 && !haveScript && !version1) {
      // An older station's running upload script: the ledger names it now.
      const std::string& processId = (*fields)[1];
      // The process and time are checked but not kept; a damaged script line still refuses the
      // whole file. The test for empty is needed because AllDigits takes an empty text when asked
      // for length 0.
      if (processId.empty() || processId.size() > 18 || !AllDigits(processId, processId.size()) ||
          !IsLocalTimeText((*fields)[2]))
        return std::nullopt;
      haveScript = true;
    } else {
      return std::nullopt;
    }
  }
  if (!ended || !haveNight || !haveLast) return std::nullopt;
  return state;
}

}  // namespace vantrel
