/*
 * Checks how local times become text, how they are parsed from it, and how days are added to them.
 */
#include "platform/date_time_text.h"

#include <gtest/gtest.h>

#include "platform/station_error.h"

namespace vantrel {
namespace {

TEST(DateTimeText, ShortDateSpaceLongTimeAndNoTimeAtMidnight) {
  FixedDateTimeText text;
  EXPECT_EQ(text.Format(FromCivil(2026, 12, 14, 1, 9, 37)), "2026-12-14 01:09:37");
  // The time is dropped only when hour, minute and second are all zero; one second later it is
  // written in full.
  EXPECT_EQ(text.Format(FromCivil(2026, 12, 15, 0, 0, 0)), "2026-12-15");
  EXPECT_EQ(text.Format(FromCivil(2026, 12, 15, 0, 0, 1)), "2026-12-15 00:00:01");
}

TEST(DateTimeText, FollowsOtherFormats) {
  FixedDateTimeText text({"%d.%m.%Y", "%H.%M"});
  EXPECT_EQ(text.Format(FromCivil(2026, 3, 5, 21, 4, 0)), "05.03.2026 21.04");
}

TEST(LocalTime, AddingADayCrossesMonthAndYear) {
  EXPECT_EQ(AddDays(FromCivil(2026, 12, 31, 23, 0, 0), 1), FromCivil(2027, 1, 1, 23, 0, 0));
  // 2028 is a leap year, so the day before 1 March is the 29th.
  EXPECT_EQ(AddDays(FromCivil(2028, 3, 1, 6, 0, 0), -1), FromCivil(2028, 2, 29, 6, 0, 0));
  EXPECT_EQ(ParseLocalTime("2026-12-14 11:58:00"), FromCivil(2026, 12, 14, 11, 58, 0));
  // A day the month does not have is refused, not carried over into March.
  EXPECT_THROW(ParseLocalTime("2026-02-30 11:58:00"), StationError);
  EXPECT_THROW(ParseLocalTime("2026-12-14"), StationError);
}

}  // namespace
}  // namespace vantrel
