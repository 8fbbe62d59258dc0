#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// Letter case folded as Windows file names and the station's texts need it:
// only the ASCII letters; every other byte, whatever the locale, stays.
constexpr char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace vantrel
