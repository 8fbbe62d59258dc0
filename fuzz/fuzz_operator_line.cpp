// Operator lines from stdin: whatever is typed, a line names a control or
// none, and what is said of a line not taken holds no control byte (a NUL
// cannot cut it short, an escape cannot drive the terminal).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/window/operator_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  if (const auto edit = vantrel::ParseOperatorLine(line)) {
    if (line.substr(line.find('=') + 1) != edit->text) std::abort();
  }
  const std::string said = vantrel::IgnoredLineText(line);
  for (const char c : said)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
  if (said.find(std::string_view("\": expected")) == std::string::npos) std::abort();
  return 0;
}
