/*
 * Pins how text from outside is made fit to show: control bytes become visible \x escapes, long
 * text is cut with a count of the bytes left out, and a secret is masked.
 */
#include "platform/text/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

TEST(ShownText, NoControlByteReachesATerminalAFileOrThePage) {
  using namespace std::string_literals;
  // The s suffix keeps the bytes after the NUL, which a plain literal would lose. The two bytes C2
  // 9B come out as the single escape \x9b, yet a lone F8 passes unchanged.
  const struct {
    std::string text, shown;
  } cases[] = {
      {"530 Login incorrect.", "530 Login incorrect."},
      {"title \x1b]0;owned\x07 and \x1b[2J", "title \\x1b]0;owned\\x07 and \\x1b[2J"},
      {"bare\rCR and LF\n", "bare\\x0dCR and LF\\x0a"},
      {"NUL\0cut"s, "NUL\\x00cut"},
      {"C1 as UTF-8 \xC2\x9B"
       "31m",
       "C1 as UTF-8 \\x9b31m"},
      {"a single C1 byte \x9B"
       "31m",
       "a single C1 byte \\x9b31m"},
      {"DEL\x7F", "DEL\\x7f"},
      {"Győző 27.78\xF8 stays", "Győző 27.78\xF8 stays"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownText(c.text), c.shown) << c.text;
}

// With a limit of 10, 30 bytes keep the first 10 and report the other 20.
TEST(ShownText, CutsOverLongTextWithAMark) {
  EXPECT_EQ(ShownText(std::string(30, 'x'), 10), "xxxxxxxxxx [... 20 more bytes left out]");
  EXPECT_EQ(ShownText("short", 10), "short");
}

// The mask has eight stars for a six-letter secret, so it does not give the length away. An empty
// secret leaves the text as it is.
TEST(WithoutSecret, MasksEveryOccurrence) {
  EXPECT_EQ(WithoutSecret("331 s3cret ok, s3cret!", "s3cret"), "331 ******** ok, ********!");
  EXPECT_EQ(WithoutSecret("nothing", ""), "nothing");
}

}  // namespace
}  // namespace vantrel
