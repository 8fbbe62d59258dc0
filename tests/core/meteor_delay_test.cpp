/*
 * Checks how many seconds lie between a meteor and a later station moment, and how a night's
 * delays are reduced to a median and a worst value and put into words. The functions tested keep
 * no state, so the cases can stand in any order.
 */
#include "night/meteor_delay.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// A meteor before noon belongs to the morning after the night's evening.
TEST(MeteorDelay, CountsFromTheMeteorsMomentOfTheNight) {
  // For night 20261214, time 013000 is 01:30:00 on the 15th, so 01:35:05 that day is 305 seconds
  // later. A moment before the meteor, or a malformed night or time, gives nullopt.
  const struct {
    const char* night;
    const char* time;
    LocalTime at;
    std::optional<std::int64_t> seconds;
  } cases[] = {
      {"20261214", "210000", FromCivil(2026, 12, 14, 21, 1, 31), 91},
      {"20261214", "013000", FromCivil(2026, 12, 15, 1, 35, 5), 305},
      {"20261231", "235959", FromCivil(2027, 1, 1, 0, 0, 1), 2},  // over the new year
      {"20261214", "013000", FromCivil(2026, 12, 14, 23, 0, 0), std::nullopt},  // not yet
      {"20261214", "01:30:", FromCivil(2026, 12, 15, 2, 0, 0), std::nullopt},
      {"2026121", "013000", FromCivil(2026, 12, 15, 2, 0, 0), std::nullopt},
      {"20261214", "250000", FromCivil(2026, 12, 15, 2, 0, 0), std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SecondsAfterMeteor(c.night, c.time, c.at), c.seconds) << c.night << " " << c.time;
}

TEST(MeteorDelay, SummarizesTheNightsDelays) {
  EXPECT_FALSE(SummarizeDelays({}));
  const auto odd = SummarizeDelays({300, 20, 91});
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->medianSeconds, 91);
  EXPECT_EQ(odd->worstSeconds, 300);
  // With an even count the median is the mean of the middle two: sorted, 20, 30, 40, 100 gives 35.
  EXPECT_EQ(SummarizeDelays({20, 40, 100, 30})->medianSeconds, 35);
  EXPECT_EQ(DelayText(5), "0:05");
  EXPECT_EQ(DelayText(91), "1:31");
  EXPECT_EQ(DelayText(3 * 3600 + 65), "3:01:05");
}

}  // namespace
}  // namespace vantrel
