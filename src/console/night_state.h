#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/publication_retries.h"

namespace vantrel {

inline constexpr const char* kStateFile = "C:\\Vantrel\\Vantrel.state";

// The night's progress, kept across a restart: the night, the last meteor
// published (its number as Edit13 holds it and its time digits, empty when
// the operator typed the number), and the meteors waiting to be published
// again, with their tries. What was published, and the upload script that
// may still run, are in the night's ledger.
struct NightState {
  std::string night;
  std::string lastNumber;
  std::string lastTimeDigits;
  std::vector<WaitingMeteor> waiting;

  bool operator==(const NightState&) const = default;
};

// The state file's text: a first line naming the format, one line per value,
// tab-separated fields with tab, line feed, carriage return and backslash
// escaped, and a last line "end" that a complete file always has.
std::string NightStateText(const NightState& state);

// A published meteor's record as one line of the night's records file (no
// line end), and back; nothing when the line is damaged.
std::string MeteorRecordLine(const MeteorRecord& meteor);
std::optional<MeteorRecord> ParseMeteorRecordLine(std::string_view line);

// Whether a meteor record may be published: its number is a whole number and
// its time digits name a snapshot, as for an entry that a scan of the log finds.
bool IsPublishableRecord(const MeteorRecord& meteor);

// The state a file's text holds; nothing when the text is damaged in any way
// (cut short, an unknown line, a field missing, a value that a scan of the
// log would refuse).
std::optional<NightState> ParseNightState(std::string_view text);

}  // namespace vantrel
