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
  view.LineAppended(ControlId::ListBox2, line);
  std::rewind(out);
  char buffer[8192] = {};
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
  // A line of a damaged log is cut, saying so.
  EXPECT_EQ(Printed(std::string(4187, 'x')),
            "21:05:09 ListBox2 += " + std::string(988, 'x') + " [... 3199 more bytes left out]\n");
}

std::string ReadAll(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[512];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    text.append(buffer, got);
  return text;
}

// Within a task a control's value is printed once, as it stands at the end,
// at the time of its first change, and not at all when it is back to the value
// it last showed; lines of lists, launches and notes all stay, in order.
TEST(HeadlessView, PrintsEachControlOncePerTaskWithItsLastValue) {
  testing::VirtualClock clock(FromCivil(2026, 12, 14, 21, 0, 0));
  std::FILE* out = std::tmpfile();
  HeadlessView view(clock, out, stderr);
  view.DirectoryChanged(ControlId::DirectoryListBox1, "C:\\metrec\\data", {});
  view.TaskBegan();
  view.DirectoryChanged(ControlId::DirectoryListBox1, "C:\\metrec\\data\\20261214", {});
  view.TextChanged(ControlId::Edit13, "1");
  clock.Wait(10000);
  view.Launched("C:\\Vantrel\\FTP_Sidral.bat");
  view.DirectoryChanged(ControlId::DirectoryListBox1, "C:\\metrec\\data", {});  // back again
  view.TextChanged(ControlId::Edit13, "2");
  view.LineAppended(ControlId::ListBox3, "200100  uploaded");
  view.TaskEnded();
  view.TaskBegan();
  view.TextChanged(ControlId::Edit13, "3");
  view.TextChanged(ControlId::Edit13, "2");  // what it last showed
  view.TaskEnded();
  EXPECT_EQ(ReadAll(out),
            "21:00:00 DirectoryListBox1: C:\\metrec\\data\n"
            "21:00:00 Edit13: 2\n"
            "21:00:10 launch: C:\\Vantrel\\FTP_Sidral.bat\n"
            "21:00:10 ListBox3 += 200100  uploaded\n");
  std::fclose(out);
}

}  // namespace
}  // namespace vantrel
