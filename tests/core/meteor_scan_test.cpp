#include "meteorlog/meteor_scan.h"

#include <gtest/gtest.h>

#include "support/temp_drive.h"

namespace vantrel {
namespace {

// Carriage returns are dropped from a line wherever they stand, so a line
// whose return falls before or inside the marker may become an entry's first
// line, and the entry's fields never hold one.
TEST(FindNextMeteor, DropsCarriageReturnsWhereverTheyStand) {
  struct Case {
    const char* name;
    std::string log;
    std::string number, line;  // number empty: no entry found
  };
  const std::string rest = " at (0.3,0.2) frames=3 d";
  const Case cases[] = {
      {"LF only", "01:09:37 Meteor #5" + rest + "\n", "5", "01:09:37 Meteor #5" + rest},
      {"CR LF", "01:09:37 Meteor #5" + rest + "\r\n", "5", "01:09:37 Meteor #5" + rest},
      {"no line end at the end", "01:09:37 Meteor #5" + rest, "5", "01:09:37 Meteor #5" + rest},
      {"CR in the time", "01:09\r:37 Meteor #5" + rest + "\r\n", "5", "01:09:37 Meteor #5" + rest},
      {"CR first", "\r01:09:37 Meteor #5" + rest + "\r\n", "5", "01:09:37 Meteor #5" + rest},
      {"CR inside the marker", "01:09:37 Met\reor #5" + rest + "\r\n", "5",
       "01:09:37 Meteor #5" + rest},
      {"CR inside the number", "01:09:37 Meteor #1\r2" + rest + "\r\n", "12",
       "01:09:37 Meteor #12" + rest},
      {"CR after the head and at the end", "01:09:37 Meteor #5 at (0.3,\r0.2) frames=3 d\r\n", "5",
       "01:09:37 Meteor #5" + rest},
      {"CRs doubled at the end", "01:09:37 Meteor #5" + rest + "\r\r\n", "5",
       "01:09:37 Meteor #5" + rest},
      {"a CR that moves the marker away", "01:09:37\r\rMeteor #5" + rest + "\r\n", "", ""},
      {"marker one character late", "01:09:37  Meteor #5" + rest + "\r\n", "", ""},
      {"only CRs", "\r\r\r\n\r\n", "", ""},
  };
  for (const Case& c : cases) {
    testing::TempDrive drive;
    TextReader log(HostFiles(), drive.Write("metrec2.log", "MetRec log\r\n" + c.log));
    const auto found =
        FindNextMeteor(log, [](const std::string&, std::string_view) { return true; });
    ASSERT_EQ(found.has_value(), !c.number.empty()) << c.name;
    if (!found) continue;
    EXPECT_EQ(found->number, c.number) << c.name;
    EXPECT_EQ(found->line, c.line) << c.name;
  }
}

TEST(FindNextMeteor, LeavesTheReaderOnTheEntrysSecondLine) {
  testing::TempDrive drive;
  TextReader log(HostFiles(), drive.Write("metrec2.log",
                                          "01:09:37 Meteor #1 at\r\nsecond 1\r\n"
                                          "01:10:00 Meteor #2 at\r\nsecond 2\r\n"));
  const auto found =
      FindNextMeteor(log, [](const std::string& n, std::string_view) { return n == "2"; });
  ASSERT_TRUE(found);
  EXPECT_EQ(log.ReadLine(), "second 2");
}

// The backlog counts the entries that the upload tick would publish: their
// numbers are read as the tick reads them, hexadecimal and leading spaces
// included.
TEST(CountEntriesAbove, ReadsNumbersAsTheUploadTickDoes) {
  testing::TempDrive drive;
  TextReader log(HostFiles(), drive.Write("metrec2.log",
                                          "01:09:37 Meteor #$1A at\r\nsecond\r\n"
                                          "01:10:00 Meteor # 5 at\r\nsecond\r\n"
                                          "01:11:00 Meteor #3 at\r\nsecond\r\n"
                                          "01:12:00 Meteor #5x at\r\nsecond\r\n"));
  const LaterEntries later = CountEntriesAbove(log, 3);
  EXPECT_EQ(later.count, 2u);
  EXPECT_EQ(later.firstTime, "01:09:37");
}

}  // namespace
}  // namespace vantrel
