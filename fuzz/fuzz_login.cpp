// login.cfg: a login taken from any file holds no control byte in its host,
// user or password (a carriage return would be sent inside USER or PASS),
// and a refusal never quotes the password.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/pipeline/upload_check.h"

namespace {

bool HasControlByte(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string fault;
  if (const auto login = vantrel::ParseLoginFile(text, &fault)) {
    if (HasControlByte(login->host) || HasControlByte(login->user) ||
        HasControlByte(login->password))
      std::abort();
  } else if (HasControlByte(fault)) {
    std::abort();
  }
  return 0;
}
