// The state file: whatever parses is written and parsed again unchanged; the
// same for a line of the night's records.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/night_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto state = vantrel::ParseNightState(text)) {
    const std::string written = vantrel::NightStateText(*state);
    const auto again = vantrel::ParseNightState(written);
    if (!again || !(*again == *state) || vantrel::NightStateText(*again) != written) std::abort();
    for (const auto& waiting : state->waiting)
      if (!vantrel::IsPublishableRecord(waiting.meteor)) std::abort();
  }
  if (const auto record = vantrel::ParseMeteorRecordLine(text)) {
    const auto again = vantrel::ParseMeteorRecordLine(vantrel::MeteorRecordLine(*record));
    if (!again || !(*again == *record)) std::abort();
  }
  return 0;
}
