// Text from outside as it is shown and stored: no control byte, C0, DEL or
// C1 (single or UTF-8), ever; a password is never left in it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text/shown_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string shown = vantrel::ShownText(text, 64);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto c = static_cast<unsigned char>(shown[i]);
    if (c < 0x20 || c == 0x7F) std::abort();
    if (c == 0xC2 && i + 1 < shown.size() && static_cast<unsigned char>(shown[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(shown[i + 1]) < 0xA0)
      std::abort();
  }
  if (size > 4) {
    const std::string secret(text.substr(0, 4));
    if (vantrel::WithoutSecret(std::string(text), secret).find(secret) != std::string::npos &&
        secret.find('*') == std::string::npos)
      std::abort();
  }
  return 0;
}
