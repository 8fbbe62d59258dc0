// Vantrel.ini as the station reads it: any bytes give keys and problems,
// never a crash; a value holds no line feed and no blank at either end, and
// a key that the file lists has its value.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vantrel::IniFile ini(text);
  for (const char* section : {"Upload", "Status", "Station", ""}) {
    for (const std::string& key : ini.Keys(section)) {
      const auto value = ini.Value(section, key);
      if (!value) std::abort();
      if (value->find('\n') != std::string::npos) std::abort();
      if (!value->empty() && (value->front() == ' ' || value->front() == '\t' ||
                              value->back() == ' ' || value->back() == '\t'))
        std::abort();
    }
  }
  return 0;
}
