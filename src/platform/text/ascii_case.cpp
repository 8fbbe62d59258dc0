/*
 * Folds ASCII letters byte by byte, which leaves the bytes of UTF-8 sequences alone and keeps each
 * text's length.
 */
#include "platform/text/ascii_case.h"

namespace vantrel {

std::string LowerAscii(std::string text) {
  for (char& c : text) c = LowerAscii(c);
  return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

}  // namespace vantrel
