// The fields of the station's records (the state file, the ledger): any value
// stands in one line, with no control byte raw, and reads back as it was.
#include <gtest/gtest.h>

#include "console/records/tab_fields.h"

namespace vantrel {
namespace {

TEST(TabFields, EveryControlByteIsEscapedAndReadBackAsItWas) {
  const struct {
    std::string value;
    std::string field;
  } cases[] = {
      {"20:01:00", "20:01:00"},
      {"a\tb\\c\r\nd", "a\\tb\\\\c\\r\\nd"},
      {std::string("\x1b[2J\x07\0z\x7f", 8), "\\x1b[2J\\x07\\x00z\\x7f"},
      // C1 controls too, a lone byte or as UTF-8; other bytes stay.
      {"\xc3\xa1rv\xc3\xadz \x85|\xc2\x85|\xc2\xa0\xe2\x80\x94\xff",
       "\xc3\xa1rv\xc3\xadz \\x85|\\xc2\\x85|\xc2\xa0\xe2\x80\x94\xff"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TabField(c.value), c.field);
    const auto fields = SplitTabFields(TabField(c.value) + "\t" + TabField("next"));
    ASSERT_TRUE(fields) << c.field;
    EXPECT_EQ(*fields, (std::vector<std::string>{c.value, "next"}));
  }
}

TEST(TabFields, ADamagedEscapeRefusesTheLine) {
  for (const char* line : {"a\\", "a\\q", "a\\x4", "a\\xg1", "a\\x-1"})
    EXPECT_FALSE(SplitTabFields(line)) << line;
  // A record of an earlier version, with a raw control byte, still reads.
  EXPECT_EQ(SplitTabFields("a\x1b"
                           "b")
                ->front(),
            "a\x1b"
            "b");
}

}  // namespace
}  // namespace vantrel
