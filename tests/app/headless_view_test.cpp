#include "app/headless_view.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/virtual_clock.h"

namespace vantrel {
namespace {

std::string Printed(const std::string& line) {
  testing::VirtualClock clock(FromCivil(2026, 12, 14, 21, 5, 9));
  std::FILE* out = std::tmpfile();
  HeadlessView view(clock, out, stderr);
  view.LineAppended("ListBox2", line);
  std::rewind(out);
  char buffer[512] = {};
  const std::size_t read = std::fread(buffer, 1, sizeof buffer - 1, out);
  std::fclose(out);
  return std::string(buffer, read);
}

TEST(HeadlessView, PrintsLogTextAsUtf8WithControlCharactersWrittenOut) {
  const struct {
    std::string bytes, shown;
  } cases[] = {
      {"25     01:09:37 ", "25     01:09:37 "},
      {"27.78\xF8", "27.78\u00B0"},
      {"\xE1llom\xE1s", "\u00E1llom\u00E1s"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x1b]0;owned\x07\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J"},
      {"\x9b"
       "31m",
       "\\x9b31m"},
      {"c:\\metrec\\data", "c:\\metrec\\data"},
      {"a\rb\nc", "a\\x0db\\x0ac"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Printed(c.bytes), "21:05:09 ListBox2 += " + c.shown + "\n") << c.shown;
}

}  // namespace
}  // namespace vantrel
