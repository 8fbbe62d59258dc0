#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/text_encoding.h"

namespace vantrel {
namespace {

TEST(StationText, LogBytesAreLatin1AndTheSystemsUtf8StaysAsItIs) {
  struct Case {
    std::string bytes, shown;
  };
  const std::vector<Case> cases = {
      {"plain ASCII", "plain ASCII"},
      {"16.9\xF8/s", "16.9\u00B0/s"},                                // MetRec's degree byte
      {"Caf\xE9", "Caf\u00E9"},                                      // a Latin-1 byte
      {"C:\\Users\\Gy\u0151z\u0151", "C:\\Users\\Gy\u0151z\u0151"},  // a path, UTF-8
      {"Gy\xC5", "Gy\u00C5"},                                        // cut short: not UTF-8
      {"\xC3\xA9\xF8", "\u00C3\u00A9\u00B0"},                        // UTF-8 beside a degree byte
  };
  for (const Case& c : cases) EXPECT_EQ(StationTextAsUtf8(c.bytes), c.shown) << c.bytes;
}

TEST(StationText, PathsGoThroughUtf8BothWays) {
  const std::string name = "Gy\u0151z\u0151/c";
  EXPECT_EQ(Utf8FromPath(PathFromUtf8(name)), name);
  // UTF-16 is Windows' (these tests run there under Wine too).
  if constexpr (sizeof(wchar_t) == 2) {
    EXPECT_EQ(WideFromUtf8(name), L"Gy\u0151z\u0151/c");
    EXPECT_EQ(Utf8FromWide(WideFromUtf8(name)), name);
  }
}

}  // namespace
}  // namespace vantrel
