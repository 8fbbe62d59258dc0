/*
 * Checks how values are cut out of MetRec log lines between two markers, and how the two lines of
 * a log entry become a MeteorRecord. ReadMetrecLog is tested on bare strings, its length limit
 * included; ParseMeteorEntry is tested on sample entries that each test splits at the first line
 * break.
 */
#include <gtest/gtest.h>

#include "meteorlog/meteor_record.h"
#include "meteorlog/read_metrec_log.h"
#include "support/metrec_log.h"

namespace vantrel {
namespace {

TEST(ReadMetrecLog, TakesEveryPieceBetweenTheMarkers) {
  struct Case {
    const char* name;
    std::string line, start, end, value;
  };
  // After a piece is taken, the search goes on just behind its start marker, not behind its end.
  // So "a=xa=y;" first gives "xa=y", then the inner marker gives "y", and the two are joined as
  // "xa=yy".
  const Case cases[] = {
      {"absent start marker", "dur=0.14s pixel=5", "frames=", " d", ""},
      {"start marker at the end", "dur=0.14s frames=", "frames=", " d", ""},
      {"no end marker", "frames=12 pixel=5", "frames=", " d", "12 pixel=5"},
      {"the frames example", "frames=12 dur=0.48s", "frames=", " d", "12"},
      {"two occurrences", "vel=1/s vel=2/s", "vel=", "/s", "12"},
      {"start marker inside a piece", "a=xa=y;", "a=", ";", "xa=yy"},
      {"empty line", "", "vel=", "/s", ""},
      {"end marker at once", "frames= d", "frames=", " d", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadMetrecLog(c.line, c.start, c.end), c.value) << c.name;
}

// With no end marker, each of the 150000 start markers opens a piece that runs to the end of the
// line; joined in full they would come to some 79 GB.
TEST(ReadMetrecLog, CutsAValueAtItsLongestSoThatNoLineCanExhaustMemory) {
  std::string repeated;
  for (int i = 0; i < 150000; ++i) repeated += "frames=";  // about 1 MiB, no end marker
  const std::string value = ReadMetrecLog(repeated, "frames=", " d");
  EXPECT_EQ(value.size(), kLongestLogField);
  EXPECT_EQ(value, repeated.substr(7, kLongestLogField));

  // Here each piece is two characters long, so the limit must hold for the joined value and not
  // merely for a single piece.
  std::string pieces, joined;
  for (std::size_t i = 0; i < kLongestLogField; ++i) {
    pieces += "vel=ab/s";
    joined += "ab";
  }
  EXPECT_EQ(ReadMetrecLog(pieces, "vel=", "/s"), joined.substr(0, kLongestLogField));
}

TEST(ParseMeteorEntry, TakesTheRecordFromASporadicEntry) {
  const std::string entry = testing::SporadicEntry(25);
  const auto split = entry.find("\r\n");
  // The 4 taken off covers two line ends of two bytes each: the one after the first line and the
  // one that closes the entry.
  const MeteorRecord m = ParseMeteorEntry("25", entry.substr(0, split),
                                          entry.substr(split + 2, entry.size() - split - 4));
  EXPECT_EQ(m.timeText, "01:09:37 ");
  EXPECT_EQ(m.timeDigits, "010937");
  EXPECT_EQ(m.frames, "3");
  EXPECT_EQ(m.velocity, "16.9\xF8");
  EXPECT_EQ(m.duration, "0.14s");
  EXPECT_EQ(m.shower, "SPO");
  EXPECT_EQ(m.brightness, "3.7");
  EXPECT_EQ(m.positionText, " (6.567h,27.78deg) -> (6.639h,26.00deg) ");
  EXPECT_EQ(MeteorLine(m),
            "25     01:09:37       SPO      3.7       (6.567h,27.78deg) -> (6.639h,26.00deg)       "
            "3      16.9\xF8     0.14s");
  EXPECT_TRUE(HasSnapshotTime(m));
}

TEST(ParseMeteorEntry, TakesAShowerMeteorsPositionAfterTheExpectedVelocity) {
  const std::string entry = testing::ShowerEntry(26);
  const auto split = entry.find("\r\n");
  const MeteorRecord m = ParseMeteorEntry("26", entry.substr(0, split), entry.substr(split + 2));
  EXPECT_EQ(m.shower, "GEM");
  EXPECT_EQ(m.brightness, "-1.2");
  EXPECT_EQ(m.positionText, " (7.120h,31.02deg) -> (7.301h,29.77deg) ");
}

TEST(ParseMeteorEntry, AnEntryCutShortHasEmptySecondLineValues) {
  // The letter in the hour makes the time unusable for a snapshot name, and the empty second line
  // leaves its fields empty instead of failing.
  const MeteorRecord m = ParseMeteorEntry("3", "0a:09:37 Meteor #3 at frames=2 d", "");
  EXPECT_EQ(m.shower, "");
  EXPECT_EQ(m.brightness, "");
  EXPECT_EQ(m.positionText, "");
  EXPECT_FALSE(HasSnapshotTime(m));
}

}  // namespace
}  // namespace vantrel
