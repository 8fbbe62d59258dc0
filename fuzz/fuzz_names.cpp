// The rules for the station name, the folders and the upload host: nothing
// they accept can change what a command of the upload script does.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "publish/upload_names.h"

namespace {

void CheckAccepted(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) std::abort();
    // What cmd reads as an operator, a redirection, an escape or a variable.
    if (std::string_view("&|<>^%\"").find(c) != std::string_view::npos) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!vantrel::StationNameFault(text)) CheckAccepted(text);
  if (!vantrel::FolderPathFault(text)) CheckAccepted(text);
  if (!vantrel::HostNameFault(text)) CheckAccepted(text);
  return 0;
}
