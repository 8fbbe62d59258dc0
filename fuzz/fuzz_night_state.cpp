// The state file: whatever parses is written and parsed again unchanged, with
// no control byte raw but the lines' own; the same for a line of the night's
// records.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/night_state.h"
#include "platform/shown_text.h"

namespace {

// Only the tabs between fields and the line ends stand raw in a record.
bool HoldsARawControlByte(const std::string& written) {
  for (const char c : written)
    if (vantrel::IsControlByte(c) && c != '\t' && c != '\n') return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto state = vantrel::ParseNightState(text)) {
    const std::string written = vantrel::NightStateText(*state);
    const auto again = vantrel::ParseNightState(written);
    if (!again || !(*again == *state) || vantrel::NightStateText(*again) != written) std::abort();
    if (HoldsARawControlByte(written)) std::abort();
    for (const auto& waiting : state->waiting)
      if (!vantrel::IsPublishableRecord(waiting.meteor)) std::abort();
  }
  if (const auto record = vantrel::ParseMeteorRecordLine(text)) {
    const std::string line = vantrel::MeteorRecordLine(*record);
    const auto again = vantrel::ParseMeteorRecordLine(line);
    if (!again || !(*again == *record) || HoldsARawControlByte(line)) std::abort();
  }
  return 0;
}
