// sleep.exe, given with the station's files in C:\Vantrel: the upload script
// waits with "sleep 10" there, and Windows has no sleep command of its own.
//   sleep SECONDS   waits that many whole seconds (0 to 86400), then ends with 0
#include <windows.h>

#include <charconv>
#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv);

int wmain(int argc, wchar_t** argv) {
  std::string digits;
  if (argc == 2) {
    for (const wchar_t* c = argv[1]; *c; ++c) digits += *c < 0x80 ? static_cast<char>(*c) : '?';
  }
  unsigned seconds = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
  if (argc != 2 || digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
      seconds > 86400) {
    std::fprintf(stderr, "usage: sleep SECONDS (a whole number from 0 to 86400)\n");
    return 1;
  }
  Sleep(seconds * 1000);
  return 0;
}
