// The status file as --status reads it: whatever parses is written and read
// again to the same status; nothing crashes on any bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/status_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto health = vantrel::ParseStatusJson(text)) {
    const std::string written = vantrel::StatusJson(*health);
    const auto again = vantrel::ParseStatusJson(written);
    if (!again || vantrel::StatusJson(*again) != written) std::abort();
  }
  return 0;
}
