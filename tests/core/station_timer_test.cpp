/*
 * Checks when a timer falls due, is delivered, changes its period and stops. The current time is
 * passed into each call in milliseconds, so no clock is needed.
 */
#include "console/window/station_timer.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(StationTimer, FallsDueAtEachPeriodBoundary) {
  StationTimer timer(ControlId::Timer3, 5000, 0);
  EXPECT_FALSE(timer.IsDue(4999));
  EXPECT_TRUE(timer.IsDue(5000));
  timer.MarkDelivered(5000);
  EXPECT_EQ(timer.NextDue(), 10000);
}

TEST(StationTimer, DeliversOnceAfterABusyStretchAndKeepsItsRhythm) {
  StationTimer timer(ControlId::Timer3, 5000, 0);
  // The station was busy from 0 to 23 s: one tick, then the next boundary.
  ASSERT_TRUE(timer.IsDue(23000));
  // The boundaries at 5000, 10000, 15000 and 20000 count as one delivery; the next is 25000, not
  // 23000 + 5000.
  timer.MarkDelivered(23000);
  EXPECT_FALSE(timer.IsDue(24999));
  EXPECT_EQ(timer.NextDue(), 25000);
}

TEST(StationTimer, ADifferentPeriodRestartsTheCountdownTheSameChangesNothing) {
  StationTimer timer(ControlId::Timer1, 120000, 0);
  EXPECT_FALSE(timer.SetPeriod(120000, 50000));
  EXPECT_EQ(timer.NextDue(), 120000);
  // A new period counts from the time of the change: 50000 + 30000 = 80000.
  EXPECT_TRUE(timer.SetPeriod(30000, 50000));
  EXPECT_EQ(timer.NextDue(), 80000);
}

TEST(StationTimer, PeriodZeroStopsAndANewPeriodRestarts) {
  StationTimer timer(ControlId::Timer2, 60000, 0);
  // While stopped, the timer has no next due time at all.
  timer.SetPeriod(0, 10000);
  EXPECT_FALSE(timer.NextDue());
  EXPECT_FALSE(timer.IsDue(1000000));
  timer.SetPeriod(5000, 20000);
  EXPECT_EQ(timer.NextDue(), 25000);
}

}  // namespace
}  // namespace vantrel
