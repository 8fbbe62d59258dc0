// A snapshot's thumbnail for the night report: any bytes give a JPEG of the
// width asked for, or none, within bounded time and memory.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "publish/thumbnail.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view image(reinterpret_cast<const char*>(data), size);
  if (const auto jpeg = vantrel::JpegThumbnail(image, 96)) {
    const auto shown = vantrel::ImageSize(*jpeg);
    if (!shown || shown->first != 96 || shown->second > 4 * 96) std::abort();
  }
  return 0;
}
